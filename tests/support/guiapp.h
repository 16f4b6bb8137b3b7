#pragma once

#include <QApplication>

// Tests that draw text or make widgets need one application object for the
// whole test binary; it runs on the off-screen platform unless told otherwise.
QApplication& guiApp();
