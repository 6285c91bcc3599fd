#pragma once

// Loads Qt's own Czech texts (standard buttons of message boxes and file dialogs) when the
// translation is installed. Call once after the QApplication exists.
void LoadQtTranslations();
