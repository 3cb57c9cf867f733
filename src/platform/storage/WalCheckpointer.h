#pragma once
// Copies the write-ahead log back into the database file on a worker thread,
// through its own connection, so the fsyncs of a checkpoint never stall the
// thread that writes. Used by Database; not meant for other callers.
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class WalCheckpointer {
public:
    explicit WalCheckpointer(std::string databasePath);
    // Finishes a running checkpoint, then closes the worker's connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Asks for a passive checkpoint soon. Cheap, never blocks on the checkpoint itself.
    void Request();

private:
    void Run();

    std::string _path;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _requested = false;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace engine
