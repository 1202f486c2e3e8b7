// How the program asks the C library for memory. The list and the search index keep a few
// buffers of megabytes that grow and are replaced as the user types; mapped each on its own, a
// freed one goes back to the system at once instead of leaving a hole in the heap.
#pragma once

// Called once at start, before any window or file is opened.
void mapLargeBuffersApart();

// Gives the pages the heap holds free back to the system: after a reading that grew and dropped
// many buffers on a worker's heap, they would otherwise stay with the program.
void releaseFreedMemory();
