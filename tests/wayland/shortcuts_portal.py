#!/usr/bin/python3
"""A stand-in for the desktop's GlobalShortcuts portal (org.freedesktop.portal.Desktop) on the
test's session bus, speaking the portal's interface as a desktop does: sessions, listing and
binding shortcuts, answers through Request objects' Response signals, and Activated signals.

It prints "ready" once it owns the name and "bound ID TRIGGER" for each shortcut bound (TRIGGER is
the preferred trigger asked for). Each line on its standard input activates the shortcut it names
in every session. With --deny it refuses every session, as a desktop whose user said no.
"""

import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.portal.GlobalShortcuts">
    <method name="CreateSession">
      <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="BindShortcuts">
      <arg type="o" direction="in"/><arg type="a(sa{sv})" direction="in"/><arg type="s" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="ListShortcuts">
      <arg type="o" direction="in"/><arg type="a{sv}" direction="in"/><arg type="o" direction="out"/>
    </method>
    <signal name="Activated">
      <arg type="o"/><arg type="s"/><arg type="t"/><arg type="a{sv}"/>
    </signal>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"
DENY = "--deny" in sys.argv
sessions = []
bound = []  # (id, properties)


def handle(kind, sender, token):
    return f"{PATH}/{kind}/{sender[1:].replace('.', '_')}/{token}"


def answer_later(connection, sender, request, code, results):
    """The Response comes after the method's own reply, as the portal sends it."""
    def send():
        connection.emit_signal(sender, request, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (code, results)))
        return False
    GLib.idle_add(send)


def shortcut_list():
    return GLib.Variant("a(sa{sv})", [(name, props) for name, props in bound])


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if method == "CreateSession":
        (options,) = parameters.unpack()
        request = handle("request", sender, options["handle_token"])
        session = handle("session", sender, options.get("session_handle_token", "s"))
        invocation.return_value(GLib.Variant("(o)", (request,)))
        if DENY:
            answer_later(connection, sender, request, 2, {})
            return
        sessions.append(session)
        answer_later(connection, sender, request, 0, {"session_handle": GLib.Variant("s", session)})
    elif method == "ListShortcuts":
        session, options = parameters.unpack()
        request = handle("request", sender, options["handle_token"])
        invocation.return_value(GLib.Variant("(o)", (request,)))
        answer_later(connection, sender, request, 0, {"shortcuts": shortcut_list()})
    elif method == "BindShortcuts":
        session, shortcuts, _, options = parameters.unpack()
        request = handle("request", sender, options["handle_token"])
        invocation.return_value(GLib.Variant("(o)", (request,)))
        for name, props in shortcuts:
            bound.append((name, {k: GLib.Variant("s", v) for k, v in props.items()}))
            print("bound", name, props.get("preferred_trigger", ""), flush=True)
        answer_later(connection, sender, request, 0, {"shortcuts": shortcut_list()})


def on_property(connection, sender, path, interface, name):
    return GLib.Variant("u", 1)


def main():
    loop = GLib.MainLoop()
    node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
    connection = Gio.bus_get_sync(Gio.BusType.SESSION)
    connection.register_object(PATH, node.interfaces[0], on_call, on_property, None)

    def activate(channel, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        for session in sessions:
            connection.emit_signal(None, PATH, "org.freedesktop.portal.GlobalShortcuts", "Activated",
                                   GLib.Variant("(osta{sv})", (session, line.strip(), 0, {})))
        return True

    GLib.io_add_watch(sys.stdin.fileno(), GLib.IO_IN | GLib.IO_HUP, activate)
    Gio.bus_own_name_on_connection(connection, "org.freedesktop.portal.Desktop", Gio.BusNameOwnerFlags.NONE,
                                   lambda *_: print("ready", flush=True), lambda *_: loop.quit())
    loop.run()


if __name__ == "__main__":
    main()
