#pragma once

#include "platform/qt/QtQmlModule.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QColorDialog;

namespace brimvale {

// The one colour picker the application shares between its colour wells, as the desktop's own
// colour dialog: opened preset to the clicked well's colour, it reports every change while the
// user drags in it, not only a final choice, and always to the well that opened it last.
//
// Main thread only; needs a QApplication (the dialog is a widget). Destroying it closes the dialog.
class QtColorPanel final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(ColorPanel)
    QML_SINGLETON
public:
    // The singleton QML reaches: the one its window provided (see provideQmlSingleton).
    static QtColorPanel* create(QQmlEngine* engine, QJSEngine*) { return providedQmlSingleton<QtColorPanel>(engine); }

    // No default: QML would make a panel of its own rather than ask create() for the window's.
    explicit QtColorPanel(QObject* parent);
    ~QtColorPanel() override;

    // Sets the dialog to `color`, makes `well` the one that hears its changes, and brings it to
    // the front. Clicking another well while it is open re-targets it.
    Q_INVOKABLE void open(QObject* well, const QColor& color);

    // The dialog, once a well has opened it; for tests.
    QColorDialog* dialog() const { return dialog_.get(); }

Q_SIGNALS:
    // A colour the user picked, for `well` only; never the colour the dialog was preset to.
    void colorPicked(QObject* well, const QColor& color);

private:
    std::unique_ptr<QColorDialog> dialog_;
    QPointer<QObject> well_;
    bool presetting_ = false;
};

} // namespace brimvale
