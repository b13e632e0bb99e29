#include "platform/qt/QtQmlModule.h"

// Generated with the module's type information; a static library keeps it only if it is called.
void qml_register_types_Brimvale();

namespace brimvale {

void registerQmlModule()
{
    static const bool registered = [] {
        qml_register_types_Brimvale();
        return true;
    }();
    (void)registered;
}

} // namespace brimvale
