// The list the window opens with: the store opened, and the newest requests by the filter with
// the cursor on the last, where the user starts.
#pragma once

class RequestList;
class RequestStore;
struct RequestFilter;

// Opens the store and lists; says so when either fails. A server that cannot be reached is no
// failure to list: the list appears once it answers.
void listRequestsAtStart(RequestStore& store, RequestList& list, const RequestFilter& filter);
