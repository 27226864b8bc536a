#pragma once
// The texts the platform itself shows (the context menus of fields and
// selectors, standard buttons, key names) come from Qt's own German
// translation, whatever language the desktop speaks: the window is German
// throughout.

class QCoreApplication;

namespace talvero {

// Installs Qt's German translation (qtbase_de from Qt's translations
// folder) into application. Returns false where it is not installed; the
// platform texts then stay as Qt has them.
bool loadGermanPlatformTexts(QCoreApplication& application);

}  // namespace talvero
