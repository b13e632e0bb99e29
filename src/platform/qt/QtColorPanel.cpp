#include "platform/qt/QtColorPanel.h"

#include <QApplication>
#include <QColorDialog>

namespace brimvale {

QtColorPanel::QtColorPanel(QObject* parent)
    : QObject(parent)
{
}

QtColorPanel::~QtColorPanel() = default;

void QtColorPanel::open(QObject* well, const QColor& color)
{
    // A dialog is a widget: without a QApplication there is nothing it could be shown in.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!dialog_) {
        dialog_ = std::make_unique<QColorDialog>();
        // No OK or Cancel: like a colour panel, every change applies at once.
        dialog_->setOption(QColorDialog::NoButtons);
        // Qt's own dialog on every desktop: a platform theme's (GTK's, say) brings its own OK and
        // Cancel, and may report a colour only once it is chosen, not while the user drags.
        dialog_->setOption(QColorDialog::DontUseNativeDialog);
        dialog_->setWindowTitle(QStringLiteral("Colors"));
        connect(dialog_.get(), &QColorDialog::currentColorChanged, this, [this](const QColor& picked) {
            if (!presetting_ && well_) Q_EMIT colorPicked(well_, picked);
        });
    }
    well_ = well;
    presetting_ = true;
    dialog_->setCurrentColor(color);
    presetting_ = false;
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
}

} // namespace brimvale
