#pragma once

#include <QString>

// The D-Bus names the MPRIS players and the bus itself are reached by.
namespace brimvale::mpris {

inline const QString objectPath = QStringLiteral("/org/mpris/MediaPlayer2");
inline const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
inline const QString playerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
inline const QString busNamePrefix = QStringLiteral("org.mpris.MediaPlayer2.");
inline const QString busService = QStringLiteral("org.freedesktop.DBus");
inline const QString busPath = QStringLiteral("/org/freedesktop/DBus");

} // namespace brimvale::mpris
