// Page 0 of text memory and the CRT state that goes with it: the hardware
// cursor, the console's function-key row flag and the row a short terminal
// shows last.
#include "platform/pc98/layer_state.h"

namespace orventa::pc98 {

LayerState layerState;

TextVram& textVram() {
    return layerState.vram;
}

void setHardwareCursor(int byteOffset) {
    layerState.cursorOffset = byteOffset;
}

void showHardwareCursor(bool on) {
    layerState.cursorShown = on;
}

void hideFunctionKeyRow() {
    layerState.functionKeyRowShown = false;
}

void showFunctionKeyRow() {
    layerState.functionKeyRowShown = true;
}

bool functionKeyRowShown() {
    return layerState.functionKeyRowShown;
}

void setShortTerminalRow(int row) {
    layerState.shortTerminalRow = row == VRAM_ROWS - 1 ? row : VRAM_ROWS;
}

} // namespace orventa::pc98
