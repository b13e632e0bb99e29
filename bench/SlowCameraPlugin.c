// A webcam that takes its time, for bench/measure-camera.py: a GStreamer plug-in whose device
// provider offers one video camera, the default one, as a real camera's provider does. Its element
// holds the thread that opens it for SLOW_CAMERA_SECONDS (3 by default) before it streams, and as
// long again when it closes, as a slow or wedged webcam holds the thread that asks it; meanwhile
// it streams colour bars.
//
// Found by GStreamer, and through it by Qt Multimedia, when GST_PLUGIN_PATH names the folder of
// this library. Every open and close is written to standard error (and to SLOW_CAMERA_LOG), so
// that a bench or a test can tell the camera was really opened and closed.
#include <gst/gst.h>

#include <stdio.h>
#include <stdlib.h>

#define SLOW_CAMERA_PATH "/dev/brimvale-slow-camera"
#define SLOW_CAMERA_CAPS "video/x-raw,format=YUY2,width=640,height=480,framerate=30/1"

static gulong slow_camera_wait_microseconds(void)
{
    const char* seconds = getenv("SLOW_CAMERA_SECONDS");
    const double value = seconds ? atof(seconds) : 3.0;
    return value > 0 ? (gulong)(value * G_USEC_PER_SEC) : 0;
}

// Says what the camera does, on standard error and, when SLOW_CAMERA_LOG names a file, as a line
// of that file.
static void slow_camera_say(const char* what)
{
    fprintf(stderr, "slow camera: %s\n", what);
    const char* path = getenv("SLOW_CAMERA_LOG");
    FILE* log = path ? fopen(path, "a") : NULL;
    if (!log) return;
    fprintf(log, "%s\n", what);
    fclose(log);
}

static void slow_camera_wait(const char* what)
{
    char done[64];
    snprintf(done, sizeof done, "done %s", what);
    slow_camera_say(what);
    g_usleep(slow_camera_wait_microseconds());
    slow_camera_say(done);
}

// --- the element: a live test picture behind a slow open and close -----------------------------

typedef struct {
    GstBin parent;
} SlowCameraSource;

typedef struct {
    GstBinClass parent_class;
} SlowCameraSourceClass;

G_DEFINE_TYPE(SlowCameraSource, slow_camera_source, GST_TYPE_BIN)

static GstStateChangeReturn slow_camera_source_change_state(GstElement* element, GstStateChange transition)
{
    // A V4L2 source opens its device going to READY and closes it going back to NULL.
    if (transition == GST_STATE_CHANGE_NULL_TO_READY) slow_camera_wait("opening");
    const GstStateChangeReturn result =
        GST_ELEMENT_CLASS(slow_camera_source_parent_class)->change_state(element, transition);
    if (transition == GST_STATE_CHANGE_READY_TO_NULL) slow_camera_wait("closing");
    return result;
}

static void slow_camera_source_init(SlowCameraSource* self)
{
    GstElement* picture = gst_element_factory_make("videotestsrc", NULL);
    GstElement* format = gst_element_factory_make("capsfilter", NULL);
    g_object_set(picture, "is-live", TRUE, "pattern", 0 /* colour bars */, NULL);
    GstCaps* caps = gst_caps_from_string(SLOW_CAMERA_CAPS);
    g_object_set(format, "caps", caps, NULL);
    gst_caps_unref(caps);
    gst_bin_add_many(GST_BIN(self), picture, format, NULL);
    gst_element_link(picture, format);
    GstPad* out = gst_element_get_static_pad(format, "src");
    gst_element_add_pad(GST_ELEMENT(self), gst_ghost_pad_new("src", out));
    gst_object_unref(out);
}

static void slow_camera_source_class_init(SlowCameraSourceClass* klass)
{
    GstElementClass* element = GST_ELEMENT_CLASS(klass);
    element->change_state = slow_camera_source_change_state;
    gst_element_class_set_static_metadata(element, "Slow bench camera", "Source/Video",
                                          "A live test picture that takes seconds to open and to close",
                                          "Brimvale");
    static GstStaticPadTemplate out =
        GST_STATIC_PAD_TEMPLATE("src", GST_PAD_SRC, GST_PAD_ALWAYS, GST_STATIC_CAPS(SLOW_CAMERA_CAPS));
    gst_element_class_add_static_pad_template(element, &out);
}

// --- the device and its provider -----------------------------------------------------------------

typedef struct {
    GstDevice parent;
} SlowCameraDevice;

typedef struct {
    GstDeviceClass parent_class;
} SlowCameraDeviceClass;

G_DEFINE_TYPE(SlowCameraDevice, slow_camera_device, GST_TYPE_DEVICE)

static GstElement* slow_camera_device_create_element(GstDevice* device, const gchar* name)
{
    (void)device;
    return GST_ELEMENT(g_object_new(slow_camera_source_get_type(), "name", name, NULL));
}

static void slow_camera_device_init(SlowCameraDevice* self) { (void)self; }

static void slow_camera_device_class_init(SlowCameraDeviceClass* klass)
{
    GST_DEVICE_CLASS(klass)->create_element = slow_camera_device_create_element;
}

typedef struct {
    GstDeviceProvider parent;
} SlowCameraProvider;

typedef struct {
    GstDeviceProviderClass parent_class;
} SlowCameraProviderClass;

G_DEFINE_TYPE(SlowCameraProvider, slow_camera_provider, GST_TYPE_DEVICE_PROVIDER)

static GList* slow_camera_provider_probe(GstDeviceProvider* provider)
{
    (void)provider;
    GstCaps* caps = gst_caps_from_string(SLOW_CAMERA_CAPS);
    GstStructure* properties = gst_structure_new("slowcameraprovider", "device.path", G_TYPE_STRING, SLOW_CAMERA_PATH,
                                                 "is-default", G_TYPE_BOOLEAN, TRUE, NULL);
    GstDevice* device = GST_DEVICE(g_object_new(slow_camera_device_get_type(), "display-name", "Slow bench camera",
                                                "device-class", "Video/Source", "caps", caps, "properties",
                                                properties, NULL));
    gst_caps_unref(caps);
    gst_structure_free(properties);
    return g_list_append(NULL, device);
}

static void slow_camera_provider_init(SlowCameraProvider* self) { (void)self; }

static void slow_camera_provider_class_init(SlowCameraProviderClass* klass)
{
    GstDeviceProviderClass* provider = GST_DEVICE_PROVIDER_CLASS(klass);
    provider->probe = slow_camera_provider_probe;
    gst_device_provider_class_set_static_metadata(provider, "Slow bench camera provider", "Source/Video",
                                                  "Offers the slow bench camera", "Brimvale");
}

static gboolean plugin_init(GstPlugin* plugin)
{
    return gst_element_register(plugin, "slowcamerasrc", GST_RANK_NONE, slow_camera_source_get_type())
           && gst_device_provider_register(plugin, "slowcameraprovider", GST_RANK_PRIMARY,
                                           slow_camera_provider_get_type());
}

#define PACKAGE "brimvale-bench"
GST_PLUGIN_DEFINE(GST_VERSION_MAJOR, GST_VERSION_MINOR, slowcamera, "A webcam that takes seconds to open and close",
                  plugin_init, "0.1", "LGPL", "Brimvale", "https://brimvale.invalid/")
