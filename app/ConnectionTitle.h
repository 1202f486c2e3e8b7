// The window's title says while the server cannot be reached: the list is not live then.
#pragma once

class QWidget;
class RequestStore;

// Follows the store's connection from now on, adding to the title the window has now and taking
// it away again once the server answers.
void showLostConnectionInTitle(QWidget& window, RequestStore& store);
