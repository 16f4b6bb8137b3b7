#pragma once

#include <QApplication>

// Tests that draw text or make widgets need one application object for the
// whole test binary; it runs on the off-screen platform unless told otherwise,
// with its settings in a temporary folder of its own.
QApplication& guiApp();

// Deletes now the objects whose deleteLater() has run: a closed window that
// deletes itself on close is gone when this returns.
void flushDeletes();
