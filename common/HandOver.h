// The hand-over between the main window and the request editor. The editor is modal, so while
// it is open no handler of the main window can change these.
#pragma once

#include <QtGlobal>

// 0: the editor's OK inserts a new request; any other value: it rewrites currentRequestKey.
inline int editorMode = 0;
// The key (Number) of the request that an edit, a delete or a list refresh concerns.
inline qint64 currentRequestKey = 0;
