// Everything of the second player's Windows stand-ins in one include.
#pragma once
#include "win32/MessageBox.h"
#include "win32/WinTime.h"
#include "win32/gui/WinError.h"
#include "win32/gui/WinGdi.h"
#include "win32/gui/WinGuiTypes.h"
#include "win32/gui/WinSync.h"
#include "win32/gui/WinWindow.h"
