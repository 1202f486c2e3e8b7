// Keys pressed with Alt held never type into an edit. The windows' Alt shortcuts are Cyrillic
// letters (Alt+А, Alt+Ф); on a Latin keyboard layout Alt+F is no shortcut at all, and the edit
// would take its "f" as typed text.
#pragma once

class QWidget;

void refuseTextTypedWithAlt(QWidget* edit);
