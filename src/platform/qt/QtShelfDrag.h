#pragma once

#include "model/ModelTypes.h"

#include <QMimeData>
#include <QMimeType>
#include <QObject>

#include <memory>

namespace brimvale {

// A shelf tile dragged out of the island to another program, as a file manager drags a file: its
// URL as a "text/uri-list" and the name suggested for it. A file that has gone gives a drag that
// carries only the name, so the drag still starts but no program can take anything from it.
// The item stays on the shelf whatever the drop does.
//
// Main thread only.
struct QtShelfDrag {
    // Where programs look for the name of what is dropped on them.
    static constexpr auto suggestedNameFormat = "application/x-kde-suggestedfilename";

    static std::unique_ptr<QMimeData> mimeData(const ShelfItem& item);
    // The same, for an item whose type has been read already (invalid when its file has gone).
    static std::unique_ptr<QMimeData> mimeData(const ShelfItem& item, const QMimeType& type);
    // Runs the drag until it is dropped or abandoned. The shelf only holds references, so the
    // drag offers a copy: a program that moved the file away would leave the tile pointing at
    // nothing. `source` owns the drag while it runs and must be alive.
    static Qt::DropAction exec(const ShelfItem& item, QObject* source);
};

} // namespace brimvale
