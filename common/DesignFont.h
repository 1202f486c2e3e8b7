// The font the windows are laid out for: their controls sit at fixed pixel positions and
// sizes, so the text must be as small as the desktop's usual 8-point dialog font.
#pragma once

class QWidget;

void useDesignFont(QWidget* window);
