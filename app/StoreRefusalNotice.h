// The user hears of each refusal of the request log once, in a message box of its own.
#pragma once

class QObject;
class RequestStore;

// Follows the store from now on, for as long as `context` lives.
void showStoreRefusals(QObject& context, RequestStore& store);
