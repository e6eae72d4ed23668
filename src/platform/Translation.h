#pragma once
// Qt's own texts (context menus of text boxes, buttons of standard dialogs)
// in Russian, as the rest of the interface, whatever the user's locale.

class QCoreApplication;

namespace noctiva::platform {

// Loads Qt's Russian translation from Qt's translations folder and installs
// it in the application. False (and one line on stderr) when it is missing:
// the program then shows those few texts in English.
bool InstallRussianQtTranslation(QCoreApplication& app);

}  // namespace noctiva::platform
