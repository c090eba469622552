#pragma once
#include <QIcon>

// The program's own icon, for every window and the task switcher.
QIcon ProgramIcon();
