// One launcher a play directory: two that shared TMP would each delete,
// write and play the other's play file and overwrite its session file. The
// lock is an flock on the directory itself, so nothing is made in it and a
// launcher that dies in any way lets it go.
#pragma once

#include <string>

namespace orventa::launcher {

class PlayDirLock {
  public:
    PlayDirLock() = default;
    ~PlayDirLock();
    PlayDirLock(const PlayDirLock&) = delete;
    PlayDirLock& operator=(const PlayDirLock&) = delete;

    // Results of take.
    static constexpr int TAKEN = 0;
    static constexpr int HELD_BY_ANOTHER = 1;

    // Locks the host directory for the launcher's life. A file system without
    // locks, or a directory that does not open, is no reason to refuse the
    // session: TAKEN all the same.
    int take(const std::string& hostDir);

  private:
    int fd = -1;
};

} // namespace orventa::launcher
