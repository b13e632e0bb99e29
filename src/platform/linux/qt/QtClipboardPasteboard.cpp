#include "platform/linux/qt/QtClipboardPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace brimvale {

namespace {

// Password managers (KeePassXC, KWallet, and others that follow KDE's clipboard manager) add
// this format to a copied password so that clipboard histories leave it alone.
const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

bool isMarkedSecret(const QMimeData& data)
{
    return data.hasFormat(passwordManagerHint) && data.data(passwordManagerHint) == QByteArrayLiteral("secret");
}

} // namespace

QtClipboardPasteboard::QtClipboardPasteboard()
    : context_(std::make_unique<QObject>())
{
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::changed, context_.get(), [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard) clipboardChanged();
    });
}

QtClipboardPasteboard::~QtClipboardPasteboard() = default;

void QtClipboardPasteboard::clipboardChanged()
{
    if (written_ && QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard) == written_.data()) return;
    ++changeCount_;
}

std::optional<std::string> QtClipboardPasteboard::plainText() const
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data || isMarkedSecret(*data) || !data->hasText()) return std::nullopt;
    return data->text().toStdString();
}

void QtClipboardPasteboard::setPlainText(const std::string& text)
{
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    written_ = data;
    // The clipboard takes ownership of the data.
    QGuiApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
    ++changeCount_;
}

} // namespace brimvale
