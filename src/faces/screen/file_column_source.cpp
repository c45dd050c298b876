// 64-bit file offsets on every system (before any header).
#define _FILE_OFFSET_BITS 64
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif
#include "faces/calls/call_args.h"
#include "faces/screen/file_column_source.h"

namespace quill {

namespace {

enum CellType { F64, F32, I32, I16, I8, U16, U8 };

const char *const TYPE_NAMES[] = {"f64", "f32", "i32", "i16", "i8", "u16", "u8"};
const int TYPE_BYTES[] = {8, 4, 4, 2, 1, 2, 1};

struct FileColumns {
    const char *path;
    CellType type;
    int cellBytes;
    SourceRows rows;
    bool hasNa;
    std::int32_t naCode;
    bool floatNa;
    const double *code; // or null
    double missing;     // R's NA, found on R's thread
};

// The system's error of the last read that failed, for the message.
std::atomic<int> lastReadError(0);

// A signal that reaches a worker thread (R's own, or a child process
// ending) interrupts a system call, which is then made again.
int openForReading(const char *path)
{
    int file;
    do {
#ifdef _WIN32
        file = _open(path, _O_RDONLY | _O_BINARY);
#else
        file = open(path, O_RDONLY);
#endif
    } while (file < 0 && errno == EINTR);
    return file;
}

// Reads length bytes at offset into to; false when the file holds fewer.
bool readAt(int file, std::int64_t offset, std::int64_t length, char *to)
{
#ifdef _WIN32
    if (_lseeki64(file, offset, SEEK_SET) != offset)
        return false;
#endif
    while (length > 0) {
        const unsigned chunk = length < (1 << 30) ? static_cast<unsigned>(length) : 1u << 30;
#ifdef _WIN32
        const long got = _read(file, to, chunk);
#else
        const long got = static_cast<long>(pread(file, to, chunk, static_cast<off_t>(offset)));
#endif
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        offset += got;
        length -= got;
    }
    return true;
}

void closeFile(int file)
{
#ifdef _WIN32
    _close(file);
#else
    close(file);
#endif
}

template <class Cell>
inline Cell cellAt(const char *bytes, long index)
{
    Cell cell;
    std::memcpy(&cell, bytes + index * static_cast<long>(sizeof(Cell)), sizeof(Cell));
    return cell;
}

// A stored cell as a double: whole numbers with their missing code, floats
// with bigstatsr's, bytes through their code table when there is one.
template <class Cell>
inline double cellValue(const FileColumns &f, Cell cell)
{
    return f.hasNa && cell == static_cast<Cell>(f.naCode) ? f.missing : static_cast<double>(cell);
}

template <>
inline double cellValue<float>(const FileColumns &f, float cell)
{
    std::uint32_t bits;
    std::memcpy(&bits, &cell, sizeof bits);
    return f.floatNa && bits == 0x00800000u ? f.missing : static_cast<double>(cell);
}

template <>
inline double cellValue<double>(const FileColumns &, double cell)
{
    return cell;
}

template <>
inline double cellValue<std::uint8_t>(const FileColumns &f, std::uint8_t cell)
{
    if (f.code)
        return f.code[cell];
    return f.hasNa && cell == static_cast<std::uint8_t>(f.naCode) ? f.missing
                                                                   : static_cast<double>(cell);
}

// Decodes the stored cells of count columns (bytes) into scratch, the
// rows kept only. Forwards: a double written never reaches a cell not yet
// decoded (see readFileBlock).
template <class Cell>
void decodeBlock(const FileColumns &f, const char *bytes, int count, double *scratch)
{
    if (f.rows.all()) {
        const long cells = f.rows.stored * count;
        for (long i = 0; i < cells; i++)
            scratch[i] = cellValue<Cell>(f, cellAt<Cell>(bytes, i));
        return;
    }
    for (int j = 0; j < count; j++)
        for (int i = 0; i < f.rows.count; i++)
            scratch[static_cast<long>(j) * f.rows.count + i] =
                cellValue<Cell>(f, cellAt<Cell>(bytes, j * f.rows.stored + f.rows.rows[i]));
}

void decodeCells(const FileColumns &f, const char *bytes, int count, double *scratch)
{
    switch (f.type) {
    case F64:
        // every row of a block of doubles is already where it belongs
        if (!f.rows.all())
            decodeBlock<double>(f, bytes, count, scratch);
        return;
    case F32:
        return decodeBlock<float>(f, bytes, count, scratch);
    case I32:
        return decodeBlock<std::int32_t>(f, bytes, count, scratch);
    case I16:
        return decodeBlock<std::int16_t>(f, bytes, count, scratch);
    case I8:
        return decodeBlock<std::int8_t>(f, bytes, count, scratch);
    case U16:
        return decodeBlock<std::uint16_t>(f, bytes, count, scratch);
    default:
        return decodeBlock<std::uint8_t>(f, bytes, count, scratch);
    }
}

// The stored bytes of the block go to the end of scratch (stored rows *
// count doubles) and are decoded forwards into its start: the double of
// cell k ends at byte 8 (k + 1), and the stored cells from k + 1 on start
// at or after it.
const double *readFileBlock(const void *context, int first, int count, double *scratch)
{
    const FileColumns &f = *static_cast<const FileColumns *>(context);
    const long cells = f.rows.stored * count;
    char *bytes = reinterpret_cast<char *>(scratch) + cells * (8 - f.cellBytes);
    const int file = openForReading(f.path);
    if (file < 0) {
        lastReadError = errno;
        return nullptr;
    }
    const std::int64_t offset = static_cast<std::int64_t>(first) * f.rows.stored * f.cellBytes;
    errno = 0;
    const bool read = readAt(file, offset, cells * f.cellBytes, bytes);
    if (!read)
        lastReadError = errno;
    closeFile(file);
    if (!read)
        return nullptr;
    decodeCells(f, bytes, count, scratch);
    return scratch;
}

SEXP storageElement(SEXP storage, const char *name, const char *arg)
{
    SEXP names = Rf_getAttrib(storage, R_NamesSymbol);
    for (R_xlen_t i = 0; i < XLENGTH(storage); i++)
        if (std::strcmp(CHAR(STRING_ELT(names, i)), name) == 0)
            return VECTOR_ELT(storage, i);
    callError("%s: its file description lacks %s", arg, name);
}

double storageCount(SEXP storage, const char *name, const char *arg)
{
    SEXP value = storageElement(storage, name, arg);
    const double count = Rf_asReal(value);
    if (!std::isfinite(count) || count < 0 || count != std::floor(count))
        callError("%s: its file description gives no count of %s", arg, name);
    return count;
}

CellType storageType(SEXP storage, const char *arg)
{
    SEXP type = storageElement(storage, "type", arg);
    if (TYPEOF(type) == STRSXP && XLENGTH(type) == 1)
        for (int t = F64; t <= U8; t++)
            if (std::strcmp(CHAR(STRING_ELT(type, 0)), TYPE_NAMES[t]) == 0)
                return static_cast<CellType>(t);
    callError("%s: its file description gives no known cell type", arg);
}

const char *storagePath(SEXP storage, const char *arg, Arena &arena)
{
    SEXP path = storageElement(storage, "path", arg);
    if (TYPEOF(path) != STRSXP || XLENGTH(path) != 1 || STRING_ELT(path, 0) == NA_STRING)
        callError("%s: its file description gives no file", arg);
    const char *given = R_ExpandFileName(Rf_translateChar(STRING_ELT(path, 0)));
    char *copy = arena.array<char>(static_cast<long>(std::strlen(given)) + 1);
    std::strcpy(copy, given);
    return copy;
}

} // namespace

int fileReadError()
{
    return lastReadError;
}

long fileRows(SEXP storage, const char *arg)
{
    return static_cast<long>(storageCount(storage, "nrow", arg));
}

ColumnSource fileSource(SEXP storage, SourceRows rows, int wanted, long blockBytes, Arena &arena,
                        const char *arg)
{
    FileColumns *f = arena.array<FileColumns>(1);
    f->path = storagePath(storage, arg, arena);
    f->type = storageType(storage, arg);
    f->cellBytes = TYPE_BYTES[f->type];
    f->rows = rows;
    const double columns = storageCount(storage, "ncol", arg);
    if (columns > 2147483647.0)
        callError("%s: has more columns than a native call can take", arg);
    SEXP na = storageElement(storage, "na", arg);
    f->hasNa = na != R_NilValue;
    f->naCode = f->hasNa ? Rf_asInteger(na) : 0;
    f->floatNa = Rf_asLogical(storageElement(storage, "float_na", arg)) == TRUE;
    SEXP code = storageElement(storage, "code", arg);
    f->code = nullptr;
    if (code != R_NilValue) {
        if (TYPEOF(code) != REALSXP || XLENGTH(code) != 256 || f->type != U8)
            callError("%s: its code table must hold 256 numbers for a byte-coded file", arg);
        f->code = REAL(code);
    }
    f->missing = NA_REAL;
    struct stat status;
    const double need = static_cast<double>(rows.stored) * columns * f->cellBytes;
    if (stat(f->path, &status) != 0)
        callError("%s: its backing file %s cannot be found", arg, f->path);
    if (static_cast<double>(status.st_size) < need)
        callError("%s: its backing file %s holds %.0f bytes, fewer than the %.0f of its "
                  "%ld x %.0f cells",
                  arg, f->path, static_cast<double>(status.st_size), need, rows.stored,
                  columns);
    ColumnSource source;
    source.read = &readFileBlock;
    source.context = f;
    source.sampleCount = rows.count;
    source.columnCount = static_cast<int>(columns);
    source.scratchPerColumn = rows.stored;
    source.maxBlock = blockWithin(source.scratchPerColumn, wanted, blockBytes);
    return source;
}

} // namespace quill
