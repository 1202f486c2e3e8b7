// What kept a write from being done, as the store reports it; the application words it.
#pragma once

// A failed statement or commit has been rolled back.
enum class WriteFailure {
    None,          // written and committed
    NoTransaction, // the log could not be opened or no transaction begun
    NoStatus,      // refused before writing: the request has no status 0 to 4
    SaveFailed,    // the insert or update, or its commit, failed
    DeleteFailed,  // the delete, or its commit, failed
    // Refused before writing: another copy of the program has changed or deleted the request
    // since it was listed.
    ChangedElsewhere,
    // The connection to the server was lost before the write was committed: nothing was written.
    ServerUnreachable,
    // Another connection holds the request (or the table) longer than the write waits.
    LockedElsewhere,
    // The program's login may not change the table.
    NoWriteRight,
};

// Thrown by a store that cannot begin a write: what to report.
struct WriteRefused {
    WriteFailure failure;
};
