// stdio-like streams on DOS paths, and delete and rename. Every host call
// goes through the file seam. A stream keeps one buffer that is either being
// read or being written; text mode converts line ends at the buffer's edge.
// A write error sticks: later writes and the close report it too.
#include "platform/codepage/codepage.h"
#include "platform/codepage/sjis_text.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/file_seam.h"
#include "platform/dos/short_names.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <utility>

namespace orventa::dos {

namespace {

// Resolves DOS paths to host paths and wraps an opened descriptor in a heap-allocated DosFile,
// which the caller hands to closeFile in the end. Reads and writes pass through use(), which
// settles the opposite direction first, and then share pos and len: while reading, pos to len is
// the unread part; while writing, pos counts the pending bytes. The host position therefore runs
// ahead of the caller's while reading and behind it while writing, and seek and tell correct for
// that. Path calls resolve into one shared scratch record, and those that change a directory drop
// its cached listing afterwards.
constexpr std::size_t BUFFER_SIZE = 4096;
constexpr std::size_t DIRECT_READ_MIN = 512;
constexpr char CTRL_Z = 0x1A;

struct OpenMode {
    int flags = 0;
    bool text = true;
    bool canRead = false;
    bool canWrite = false;
    bool creates = false;
};

// Text is the default, and the last 'b' or 't' wins; '+' may stand anywhere after the first
// letter, so "r+b" and "rb+" mean the same. Any other character refuses the whole mode. "a+b"
// gives O_RDWR | O_CREAT | O_APPEND with text off.
std::optional<OpenMode> parseMode(const char* mode) {
    if (mode == nullptr || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) {
        return std::nullopt;
    }
    bool plus = false;
    OpenMode m;
    for (const char* p = mode + 1; *p != '\0'; ++p) {
        if (*p == '+') {
            plus = true;
        } else if (*p == 'b' || *p == 't') {
            m.text = *p == 't';
        } else {
            return std::nullopt;
        }
    }
    m.canRead = mode[0] == 'r' || plus;
    m.canWrite = mode[0] != 'r' || plus;
    m.creates = mode[0] != 'r';
    m.flags = plus ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    if (mode[0] == 'w') {
        m.flags |= O_CREAT | O_TRUNC;
    } else if (mode[0] == 'a') {
        m.flags |= O_CREAT | O_APPEND;
    }
    return m;
}

// Resolves and runs a host call; when the host no longer has what the cache
// said (ENOENT), the path is resolved again against fresh listings once.
template <typename Call>
int withFreshRetry(std::string_view dosPath, LastComponent last, Call call) {
    Resolved& r = dosState().scratch;
    if (!resolveInto(r, dosPath, last, false)) {
        return -1;
    }
    int rc = call(std::as_const(r));
    // The call may run twice, so a callback must assign its captured results afresh rather than
    // add to them. It must also set errno when it refuses by itself: a leftover ENOENT would start
    // the second round.
    if (rc < 0 && errno == ENOENT) {
        rc = resolveInto(r, dosPath, last, true) ? call(std::as_const(r)) : -1;
    }
    return rc;
}

// A scan opens file after file of one directory: through the held
// descriptor of that directory the host walks no path for them. A stream
// that may write goes by the path: the held directory may have been moved
// away since, and a write there would land in (or truncate) the wrong file.
int openResolved(const Resolved& r, int flags) {
    // The access mode is a field and not a set of bits: O_RDONLY is 0 on Linux and cannot be
    // tested by itself, hence the mask.
    bool writes = (flags & O_ACCMODE) != O_RDONLY;
    int dirFd = writes ? -1 : dosState().heldDirectory.descriptor(r.hostDir, r.dirInode);
    if (dirFd < 0) {
        return fileSeam().openHost(AT_FDCWD, r.hostPath.c_str(), flags, 0666);
    }
    // Skips the directory and its slash: with hostDir "/a/b" the name in "/a/b/c.txt" starts at 5.
    // The root is itself the slash, so there the name starts at 1.
    std::size_t nameStart = r.hostDir == "/" ? 1 : r.hostDir.size() + 1;
    return fileSeam().openHost(dirFd, r.hostPath.c_str() + nameStart, flags, 0666);
}

// The buffer comes with the first buffered read or write: a stream that
// only reads a file's head straight into the caller's memory needs none.
void allocateBuffer(DosFile* f) {
    f->buffer.reset(new char[BUFFER_SIZE]);
    f->capacity = BUFFER_SIZE;
}

} // namespace

// A path with no entry yet, such as a file about to be created, needs only a writable drive.
bool mayChange(const Resolved& r) {
    return driveWritable(r.drive) && !(r.entry && (r.entry->attrib & ATTR_READONLY));
}

bool flushWrites(DosFile* f) {
    std::size_t done = 0;
    // The host may take fewer bytes than offered, so the rest is offered again. A result of 0
    // counts as a failure too, or the loop could spin for ever.
    while (done < f->pos) {
        ssize_t n = fileSeam().writeHost(f->fd, f->buffer.get() + done, f->pos - done);
        if (n <= 0) {
            f->error = true;
            // The unwritten rest is dropped; the error flag is what tells later calls that data
            // was lost.
            f->pos = 0;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    f->pos = 0;
    return true;
}

namespace {

// Moves the stream to reading or to writing; the host position follows the
// logical one.
bool use(DosFile* f, DosFile::Use next) {
    if (f->use == next) {
        return true;
    }
    bool ok = true;
    if (f->use == DosFile::Use::Writing) {
        ok = flushWrites(f);
    } else if (f->use == DosFile::Use::Reading && f->len > f->pos) {
        // The host has already read past the caller. With len 4096 and pos 100 it steps back 3996
        // bytes, so that a write lands right after the last byte the caller consumed.
        ok = lseek(f->fd, -static_cast<off_t>(f->len - f->pos), SEEK_CUR) >= 0;
    }
    f->pos = 0;
    f->len = 0;
    f->use = next;
    return ok;
}

// True means at least one unread byte stands at pos. End of file and errors stick, so no further
// host read is tried after either; seekFile clears only the end of file.
bool fill(DosFile* f) {
    if (f->pos < f->len) {
        return true;
    }
    if (f->eof || f->error) {
        return false;
    }
    if (!f->buffer) {
        allocateBuffer(f);
    }
    ssize_t n = fileSeam().readHost(f->fd, f->buffer.get(), f->capacity);
    f->pos = 0;
    f->len = n > 0 ? static_cast<std::size_t>(n) : 0;
    f->error = n < 0;
    f->eof = n == 0;
    return n > 0;
}

bool putByte(DosFile* f, char c) {
    if (!f->buffer) {
        allocateBuffer(f);
    }
    // A full buffer is flushed only when another byte arrives. The flush sets pos back to 0, which
    // keeps the store below inside the buffer.
    if (f->pos == f->capacity && !flushWrites(f)) {
        return false;
    }
    f->buffer[f->pos++] = c;
    return true;
}

DosFile* newStream(int fd, const OpenMode& m, std::string hostDir) {
    auto* f = new DosFile;
    f->fd = fd;
    f->text = m.text;
    f->canRead = m.canRead;
    f->canWrite = m.canWrite;
    // Opening with 'w' or 'a' can create or truncate a file without a single write, so such a
    // stream counts as written from the start and closeFile drops the listing.
    f->written = m.creates;
    f->hostDir = std::move(hostDir);
    return f;
}

} // namespace

DosFile* newWriteStream(int fd, bool text, std::string hostDir) {
    OpenMode m;
    m.text = text;
    m.canWrite = true;
    m.creates = true;
    return newStream(fd, m, std::move(hostDir));
}

DosFile* openFile(std::string_view dosPath, const char* mode) {
    auto m = parseMode(mode);
    if (!m) {
        return nullptr;
    }
    LastComponent last = m->creates ? LastComponent::MayBeMissing : LastComponent::MustExist;
    std::string hostDir;
    bool created = false;
    int fd = withFreshRetry(dosPath, last, [&](const Resolved& r) {
        if (r.isDirectory() || (m->canWrite && !mayChange(r))) {
            // Any code but ENOENT keeps withFreshRetry from resolving again after a refusal.
            errno = EACCES;
            return -1;
        }
        // Noted before the open, while the entry still tells whether the file was there. A new
        // file must show up in listings at once, not only after the close.
        created = !r.entry;
        // Only a stream that may write makes the listing stale.
        if (m->canWrite) {
            hostDir = r.hostDir;
        }
        return openResolved(r, m->flags);
    });
    if (fd < 0) {
        return nullptr;
    }
    if (created) {
        forgetListing(hostDir);
    }
    return newStream(fd, *m, std::move(hostDir));
}

// Takes a host path as it is, without DOS resolution or drive checks, and refuses each mode that
// could write, "r+" included. The permission argument is 0 because nothing is created.
DosFile* openHostForReading(const std::string& hostPath, const char* mode) {
    auto m = parseMode(mode);
    if (!m || m->canWrite) {
        return nullptr;
    }
    int fd = fileSeam().openHost(AT_FDCWD, hostPath.c_str(), m->flags, 0);
    return fd < 0 ? nullptr : newStream(fd, *m, std::string());
}

int closeFile(DosFile* file) {
    if (file == nullptr) {
        return -1;
    }
    // A stream with wholeTemp set is handed to abandonWholeFile instead, and the close reports
    // failure.
    if (!file->wholeTemp.empty()) {
        abandonWholeFile(file);
        return -1;
    }
    bool ok = !file->error;
    if (file->use == DosFile::Use::Writing) {
        // The flush stands before "&& ok" so that it runs in any case. After an earlier write
        // error nothing is pending and the flush succeeds, so ok has to carry the old failure
        // along.
        ok = flushWrites(file) && ok;
    }
    ok = fileSeam().closeHost(file->fd) == 0 && ok;
    // A written file changed its size and time stamp; the directory's own
    // time stamp need not show it.
    if (file->written) {
        forgetListing(file->hostDir);
    }
    // The stream is freed even when the close reports failure, so the caller must not use the
    // pointer again.
    delete file;
    return ok ? 0 : -1;
}

int readChar(DosFile* f) {
    if (f == nullptr || !f->canRead || f->ctrlZ || !use(f, DosFile::Use::Reading) || !fill(f)) {
        return -1;
    }
    char c = f->buffer[f->pos++];
    if (f->text) {
        if (c == CTRL_Z) {
            f->ctrlZ = true;
            f->eof = true;
            return -1;
        }
        // The look-ahead may refill the buffer when '\r' was its last byte; c is already a copy,
        // so nothing is lost. Only "\r\n" becomes '\n': a '\r' before another byte, or at the end
        // of the file, is returned unchanged.
        if (c == '\r' && fill(f) && f->buffer[f->pos] == '\n') {
            ++f->pos;
            c = '\n';
        }
    }
    // Without the cast, byte 0xFF could come out as -1 and look like the end of the file.
    return static_cast<unsigned char>(c);
}

std::size_t readFile(void* buffer, std::size_t size, DosFile* f) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    if (f == nullptr || !f->canRead) {
        return 0;
    }
    if (f->text) {
        for (int c; done < size && (c = readChar(f)) >= 0;) {
            out[done++] = static_cast<char>(c);
        }
        return done;
    }
    if (!use(f, DosFile::Use::Reading)) {
        return 0;
    }
    // A large read into an empty buffer, or the first read of a stream, goes
    // straight to the caller: reading the head of a file costs one host read
    // of that size and no buffer.
    bool first = !f->readBefore;
    f->readBefore = true;
    if (f->pos == f->len && (size >= DIRECT_READ_MIN || first)) {
        // Short host reads are continued until the request is met or the file ends. The buffer
        // stays empty, so the host position remains the caller's position.
        while (done < size && !f->eof && !f->error) {
            ssize_t n = fileSeam().readHost(f->fd, out + done, size - done);
            f->error = n < 0;
            f->eof = n == 0;
            done += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        return done;
    }
    while (done < size && fill(f)) {
        // Buffered bytes go first, even for a large request. With 100 left and 3000 wanted, the
        // first round copies 100; if the refill brings 4096, the second copies 2900 and leaves
        // 1196.
        std::size_t n = std::min(size - done, f->len - f->pos);
        std::memcpy(out + done, f->buffer.get() + f->pos, n);
        f->pos += n;
        done += n;
    }
    return done;
}

std::size_t unwrittenBytes(const DosFile* f) {
    return f != nullptr && f->use == DosFile::Use::Writing ? f->pos : 0;
}

// Keeps the '\n' and splits long lines: with size 5, "ABCDEF\n" comes as "ABCD" and then "EF\n".
// With size 1 there is room for the terminator only, so the result is null.
char* readLine(char* buffer, int size, DosFile* f) {
    if (size <= 0) {
        return nullptr;
    }
    int n = 0;
    while (n < size - 1) {
        int c = readChar(f);
        if (c < 0) {
            break;
        }
        buffer[n++] = static_cast<char>(c);
        if (c == '\n') {
            break;
        }
    }
    buffer[n] = '\0';
    return n > 0 ? buffer : nullptr;
}

// Counts the caller's bytes, not the added '\r': "A\n" in text mode buffers three bytes and
// returns 2. Accepted bytes may still be in the buffer, so a failure to store them can surface as
// late as closeFile.
std::size_t writeFile(const void* buffer, std::size_t size, DosFile* f) {
    if (f == nullptr || !f->canWrite || f->error || !use(f, DosFile::Use::Writing)) {
        return 0;
    }
    f->written = true;
    const auto* in = static_cast<const char*>(buffer);
    for (std::size_t i = 0; i < size; ++i) {
        if ((f->text && in[i] == '\n' && !putByte(f, '\r')) || !putByte(f, in[i])) {
            return i;
        }
    }
    return size;
}

int writeText(std::string_view text, DosFile* file) {
    return writeFile(text.data(), text.size(), file) == text.size() ? 0 : -1;
}

int printText(DosFile* file, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the formatting pass needs its own copy, taken
    // beforehand.
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        // The extra byte is the string's own terminator slot, where vsnprintf puts its '\0'.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    if (length < 0 || writeText(text, file) != 0) {
        return -1;
    }
    return length;
}

int seekFile(DosFile* f, long offset, int whence) {
    if (f == nullptr) {
        return -1;
    }
    if (whence == SEEK_CUR && f->use == DosFile::Use::Reading) {
        // Makes the offset relative to the host position. With len 4096, pos 100 and offset 10 it
        // becomes -3986, and from host position 4096 that leads to 110. Pending writes need no
        // such step, as the flush below brings the host up to the caller.
        offset -= static_cast<long>(f->len - f->pos);
    }
    bool ok = f->use != DosFile::Use::Writing || flushWrites(f);
    f->use = DosFile::Use::Idle;
    f->pos = 0;
    f->len = 0;
    f->eof = false;
    f->ctrlZ = false;
    return ok && lseek(f->fd, offset, whence) >= 0 ? 0 : -1;
}

// Works out the position without flushing or dropping the buffer: host position 4096 with 3996
// unread bytes gives 100, and host position 0 with 30 pending bytes gives 30. Host bytes are
// counted, so a text line end stored as "\r\n" counts as two.
long tellFile(DosFile* f) {
    if (f == nullptr) {
        return -1;
    }
    off_t host = lseek(f->fd, 0, SEEK_CUR);
    if (host < 0) {
        return -1;
    }
    if (f->use == DosFile::Use::Reading) {
        return static_cast<long>(host) - static_cast<long>(f->len - f->pos);
    }
    if (f->use == DosFile::Use::Writing) {
        return static_cast<long>(host) + static_cast<long>(f->pos);
    }
    return static_cast<long>(host);
}

// Consuming the last byte is not enough in itself: eof is set once a host read returns nothing, or
// at a Ctrl-Z in text mode. A null stream is not at its end, yet hasError reports it as failed.
bool atEndOfFile(DosFile* f) {
    return f != nullptr && (f->ctrlZ || (f->eof && f->pos >= f->len));
}

bool hasError(DosFile* f) {
    return f == nullptr || f->error;
}

int deleteFile(std::string_view dosPath) {
    std::string hostDir;
    int rc = withFreshRetry(dosPath, LastComponent::MustExist, [&](const Resolved& r) {
        if (r.isDirectory() || !mayChange(r)) {
            errno = EACCES;
            return -1;
        }
        hostDir = r.hostDir;
        return fileSeam().deleteHost(r.hostPath.c_str());
    });
    if (rc == 0) {
        forgetListing(hostDir);
    }
    return rc == 0 ? 0 : -1;
}

int renameFile(std::string_view oldDosPath, std::string_view newDosPath) {
    const codepage::PathParts target = codepage::splitPath(newDosPath);
    std::string newName = std::string(target.name).append(target.ext);
    auto newHostName = codepage::sjisToUtf8(newName);
    // The new name must already be a valid 8.3 name that converts to UTF-8; no alias is made for
    // it. An empty name and wildcards fail here, before the old path is resolved.
    if (!isShortName(newName) || !newHostName) {
        return -1;
    }
    std::string targetDir = std::string(target.drive).append(target.dir);
    std::string hostDir;
    int rc = withFreshRetry(oldDosPath, LastComponent::MustExist, [&](const Resolved& r) {
        errno = EACCES;
        // Only the drive is checked, not the read-only attribute, and directories other than a
        // root may be renamed as well.
        if (r.isRoot() || !driveWritable(r.drive)) {
            return -1;
        }
        if (!targetDir.empty()) {
            auto dir = resolvePath(targetDir, LastComponent::MustExist);
            // A directory in the new path is accepted only if it is the one the file is already
            // in: this call renames and does not move.
            if (!dir || dir->hostPath != r.hostDir) {
                return -1;
            }
        }
        const DirListing* listing = directoryListing(r.hostDir, true);
        const DirEntry* clash = listing ? listing->find(upperSjis(newName)) : nullptr;
        // Finding the file's own entry is no clash, so changing "readme.txt" to "README.TXT"
        // passes. Without a listing a clash cannot be ruled out, so the rename is refused.
        if (listing == nullptr || (clash && clash->hostName != r.entry->hostName)) {
            errno = EEXIST;
            return -1;
        }
        hostDir = r.hostDir;
        // The host gets the name in the case the caller typed; the upper-case form serves only for
        // the look-up above.
        std::string newHost = joinHost(r.hostDir, *newHostName);
        return fileSeam().renameHost(r.hostPath.c_str(), newHost.c_str());
    });
    if (rc == 0) {
        forgetListing(hostDir);
    }
    return rc == 0 ? 0 : -1;
}

} // namespace orventa::dos
