// The record commands of the grid's context menu: add, edit, copy and delete a request.
#include "TFmMain.h"

void TFmMain::mAddClick() {}

void TFmMain::mEditClick() {}

void TFmMain::mCopyClick() {}

void TFmMain::mDelClick() {}
