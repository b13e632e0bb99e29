#pragma once

#include "services/Pasteboard.h"

#include <QMimeData>
#include <QObject>
#include <QPointer>

#include <memory>

namespace brimvale {

// The desktop clipboard (the clipboard selection, not the primary selection) through QClipboard,
// with a change counter moved on by QClipboard's change signal and by our own writes. Texts that
// a password manager marks as secret read as no text.
//
// Needs a QGuiApplication; made, called and destroyed on the GUI thread. Destroying it only
// disconnects it; a text it wrote stays on the clipboard while the application runs.
class QtClipboardPasteboard final : public Pasteboard {
public:
    QtClipboardPasteboard();
    ~QtClipboardPasteboard() override;
    QtClipboardPasteboard(const QtClipboardPasteboard&) = delete;
    QtClipboardPasteboard& operator=(const QtClipboardPasteboard&) = delete;

    std::int64_t changeCount() const override { return changeCount_; }
    std::optional<std::string> plainText() const override;
    void setPlainText(const std::string& text) override;

private:
    void clipboardChanged();

    std::int64_t changeCount_ = 0;
    // The content of our last write, while it is on the clipboard (Qt deletes it when replaced),
    // so that the change signals our own write causes are not counted a second time.
    QPointer<QMimeData> written_;
    std::unique_ptr<QObject> context_;
};

} // namespace brimvale
