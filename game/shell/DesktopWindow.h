// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop needs to know of the game's window and what the game asks
// of it, beyond GLUT: its identity (WM_CLASS, _NET_WM_PID, the icon), its
// smallest size, full screen at run time, and the swap interval. Each call
// works on the window of the current OpenGL context and does nothing where
// there is none or the display is not an X display.
#pragma once

// The class the desktop entry names as StartupWMClass; the instance is
// "calbra".
inline constexpr const char* kWindowClass = "Calbra";

// Sets WM_CLASS, _NET_WM_PID (with WM_CLIENT_MACHINE), _NET_WM_ICON from
// iconFile (the raw format the icon maker writes: for each size, 32-bit
// width, height, then width x height ARGB pixels, all little-endian; left out
// when the file is missing or its first picture is malformed) and the
// smallest size of the window.
void DescribeWindow(const char* iconFile, int minWidth, int minHeight);

// The window manager has the window full screen (_NET_WM_STATE), or, with no
// window manager, it covers the whole screen.
bool WindowIsFullScreen();

// Asks for full screen, or back to a window of windowWidth x windowHeight:
// through the window manager (_NET_WM_STATE) when one runs, else by moving
// and sizing the window itself.
void SetWindowFullScreen(bool fullScreen, int windowWidth, int windowHeight);

// The swap interval the driver offers (GLX_EXT_swap_control,
// GLX_MESA_swap_control or GLX_SGI_swap_control): 1 waits for the display's
// refresh at each swap, 0 does not. False when the driver offers none.
bool SetSwapInterval(int interval);
