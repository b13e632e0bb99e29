#pragma once

#include <QJSEngine>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

namespace brimvale {

// Registers the QML module "Brimvale": the island's and the settings form's views, and the C++
// types they use. Once per process; every engine that loads a view calls it first.
void registerQmlModule();

// The objects a window's views reach as singletons ("Island", "Preferences", ...) belong to that
// window, not to QML: each engine is handed its own before the views load, and the type's
// create() finds it there. So two windows, or two test scenes, never share one. QML prefers a
// default constructor to create(), so such a type must not have one.
template <class T> void provideQmlSingleton(QQmlEngine& engine, T& object)
{
    engine.setProperty(T::staticMetaObject.className(), QVariant::fromValue(static_cast<QObject*>(&object)));
}

template <class T> T* providedQmlSingleton(QQmlEngine* engine)
{
    auto* object = qobject_cast<T*>(engine->property(T::staticMetaObject.className()).template value<QObject*>());
    if (object) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace brimvale
