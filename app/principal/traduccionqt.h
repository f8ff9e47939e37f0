#pragma once

class QCoreApplication;

// The program speaks Spanish whatever the desktop's language: Qt's own dialogs (file, font,
// printer) through Qt's Spanish translations, completed where they lack a text Qt 6 shows (the
// file dialog's "Folder"), and numbers and dates in Spanish everywhere ("2,5", "13 dic").
// Call once, after the application object exists.
void InstalarTraduccionesQt(QCoreApplication& app);
