// The parts of an input box that the number boxes and the file dialogs share.
#pragma once

#include <string>

namespace ui_detail {

// The title and the prompt of an input box, in the frame colour.
void DrawBoxTexts(const std::string& title, const std::string& prompt, int frameColor);

// The cursor and the line editor on the box's field; the text typed.
std::string EditBoxField();

}  // namespace ui_detail
