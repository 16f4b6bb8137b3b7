#pragma once

#include <QApplication>

// Tests that draw text or make widgets need one application object for the
// whole test binary; it runs on the off-screen platform unless told otherwise,
// with its settings in a temporary folder of its own.
QApplication& guiApp();
