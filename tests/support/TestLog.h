// The request log a store test runs on: ./db itself, or, with TARVELO_TEST_BACKEND=server, a
// database on the test server made once for the test program, which each case makes hold what
// the case put in ./db (tests/support/Fixture.h), as tarvelo-new-db --from would copy it. The
// same case then checks both kinds of store through RequestStore alone.
#pragma once

#include "store/RequestStore.h"
#include "tests/support/server/TestServer.h"

#include <functional>
#include <memory>
#include <optional>

class TestLog
{
public:
    // Whether the tests run on the server rather than on the file.
    static bool isOnServer();
    // Whether a request added after the newest was deleted gets its key again: a file gives the
    // next key after the largest stored, a server never gives a key twice.
    static bool reusesKeys() { return !isOnServer(); }

    // For initTestCase(): makes the server's database. Without a server it skips or fails the
    // test (TestServer::checkAvailable()).
    void prepare();
    // The log holds ./db's requests, with their keys, and nothing else.
    void takeOverDb();
    // A store on the log, opened: the program at one desk.
    std::unique_ptr<RequestStore> openStore() const;

    // Runs the change another desk makes and returns once the store has heard of it: a server
    // tells every desk of another's commit, while a file is read afresh at each read.
    static void changeElsewhere(RequestStore& store, const std::function<void()>& change);

private:
    std::optional<TestServer> m_server;
    QString m_uri;
};
