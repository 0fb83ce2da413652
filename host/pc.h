#pragma once
// The PC the program is written for: BIOS video services and text video
// memory, the BIOS keyboard, the mouse driver and the tick clock. Everything
// above host/ talks to the machine through these calls only; a Backend
// (terminal or headless) stands behind them.
#include <cstdint>
#include <string_view>

#include "host/backend.h"
#include "host/video_state.h"

namespace host {

// Puts the PC on a backend; the backend outlives the PC. Resets all PC state
// (video memory blank, key buffer empty, mouse driver off, cursor at 0,0).
void PcInit(Backend& backend);
// Ends the PC: the last frame is shown and the terminal given back.
void PcShutdown();

// --- INT 10h video services -------------------------------------------------
// Service 0Fh: AL, the video mode: 3 colour text, 7 monochrome text, 0x12
// (a graphics mode) when there is no usable text screen.
uint8_t BiosVideoMode();
// Service 0Fh: AH, the number of columns.
uint8_t BiosVideoColumns();
// Service 1130h, BH = 0: DL, the last row number (24 on a 25-row screen).
uint8_t BiosFontLastRow();
// When BiosVideoMode is not a text mode: why, with what the reason names
// (the terminal's TERM, its size).
const ScreenGeometry& VideoProblem();
// The line a terminal too small for the screen shows while it stays so, in
// UTF-8; the edition's words.
void PcSetSizeRequest(std::string_view text);
// The active display page: rows × columns cells, row-major.
uint16_t* VideoMemory();
// Beside the active page: its plane of extended characters, one entry per
// cell (VideoState::extended).
uint32_t* VideoExtendedChars();
// Service 03h, page 0: DX = row × 256 + column, CX = shape.
uint16_t BiosCursorPosition();
uint16_t BiosCursorShape();
// Service 02h, page 0; service 01h.
void BiosSetCursorPosition(uint8_t row, uint8_t column);
void BiosSetCursorShape(uint16_t shape);
// Service 0Eh: teletype output of one character at the cursor. Before the
// screen has been shown (and after PcShutdown) it goes to standard error.
void BiosTeletype(uint8_t character);
void BiosBell();
// A line for the user that is no part of the screen: standard error before
// the screen is shown, else kept and printed once the terminal is given back.
void PcDiagnostic(std::string_view text);

// --- INT 16h keyboard services ----------------------------------------------
// Function 1: is a keystroke waiting? Takes in what the terminal has sent,
// without waiting and without presenting the screen.
bool BiosKeyWaiting();
// Function 0: the next keystroke (scan code × 256 + character); presents the
// screen and waits for one.
uint16_t BiosReadKey();
// Whether the keystroke BiosReadKey returned last came from a bracketed
// paste (the terminal's own mark, which no PC keyboard has).
bool BiosLastKeyPasted();

// --- INT 33h mouse driver ---------------------------------------------------
// Function 0: resets the driver; true when a mouse is present.
bool MouseDriverReset();
void MouseDriverShow();  // function 1
void MouseDriverHide();  // function 2
struct MouseStatus {
  uint16_t buttons = 0;  // bit 0 left, bit 1 right
  uint16_t x = 0;        // pixels: column × 8
  uint16_t y = 0;        // pixels: row × 8
};
MouseStatus MouseDriverStatus();  // function 3
void MouseDriverSetRangeX(uint16_t min, uint16_t max);  // function 7
void MouseDriverSetRangeY(uint16_t min, uint16_t max);  // function 8
// The wheel, as the wheel extension of later drivers counts it: takes one
// notch of the turns not yet taken (-1 up, away from the user; 1 down; 0
// none). The position is where the pointer was at the turn.
int MouseDriverTakeWheelNotch();

// --- A screen whose size changes -------------------------------------------
// The terminal's size can change while the program runs. The video memory
// keeps its size until the program takes the new one, at a moment when it
// can lay its screen out again.
// True when the terminal has a usable size other than the video memory's.
bool BiosScreenSizeChanged();
// True when that size has fewer rows or fewer columns than the video
// memory: what is shown lies partly beyond the terminal.
bool BiosScreenSizeShrunk();
// Gives the video memory the terminal's size, blank; the cursor is kept
// inside it.
void BiosTakeScreenSize();

// --- Clock and waiting ------------------------------------------------------
// BIOS timer ticks since the start (about 18.2 per second).
uint32_t BiosTicks();
// Presents the screen, then waits until input arrives or the next tick:
// for a loop that waits for a key and for the clock as well (a button held
// down repeats).
void IdleWait();
// Presents the screen, then waits until input arrives (a key, a mouse
// event, a new terminal size or a request to end), however long that takes:
// for a loop that waits for input alone, so an idle program sleeps.
void IdleWaitForInput();

// --- INT 21h function 4Bh: program execution ---------------------------------
// Runs a child program (see Backend::RunChild); the frame the terminal
// shows is not sent first: the caller has put the screen it wants to come
// back to into video memory by the time the program waits again.
int DosExecChild(const ChildProgram& child);
// The screen as the last child left it, until ShowHostScreen(false).
void ShowHostScreen(bool shown);
// What the program does when something outside asks it to end (a signal,
// a terminal that hung up): write what it must not lose. The request is
// answered in the program's own flow, by the next wait for input or poll
// of the keyboard (IdleWait, BiosKeyWaiting, BiosReadKey): the hook runs
// once, then the process ends as the request asks and the call never
// returns. While a child program runs (DosExecChild) the hook runs as soon
// as the request comes, and the process ends at the next wait after the
// child. Null (the default) ends without a hook. The hook must not wait
// for input, nor use the screen; a poll inside it returns as if no key
// were there.
using EndHook = void (*)();
void PcSetEndHook(EndHook hook);

// The video state as the backend sees it (tests and the terminal backend).
const VideoState& Video();

}  // namespace host
