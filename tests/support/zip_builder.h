/*
 * Items are gathered by add and turned into one archive only when bytes() is called, so the same
 * builder can be serialised again. For each item, bytes() writes a local header followed by the
 * name and payload. At the same time it builds the matching central-directory entry in a second
 * string, recording where the local header began. The central directory and the end record follow
 * all items. Every number is written little-endian through Put16 and Put32.
 */
#pragma once
// Builds zip archives byte by byte for the theme tests, including ones no
// honest zip tool writes: sizes that lie, damaged bytes, "../" names.
// Header-only; zlib does the deflating.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::test {

struct ZipItem {
    std::string name;
    std::string data;
    // When false the data is stored as it is, with method 0.
    bool deflate = true;
    int64_t claimedSize = -1;  // unpacked size written in the headers; -1 = true size
};

class ZipBuilder {
public:
    // The short form keeps deflate on and writes the true size. Both forms return *this so calls
    // chain.
    ZipBuilder& add(const std::string& name, const std::string& data) {
        mItems.push_back({name, data});
        return *this;
    }
    ZipBuilder& add(ZipItem item) {
        mItems.push_back(std::move(item));
        return *this;
    }

    std::string bytes() const {
        std::string out, central;
        for (const ZipItem& item : mItems) {
            // The CRC always covers the unpacked data, and the compressed size written is always
            // the packed length. Only the unpacked-size field can be made to lie, through
            // claimedSize, cut to 32 bits.
            const std::string packed = item.deflate ? Deflate(item.data) : item.data;
            const uint32_t crc = static_cast<uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(item.data.data()), item.data.size()));
            const uint32_t size = static_cast<uint32_t>(
                item.claimedSize >= 0 ? item.claimedSize : int64_t(item.data.size()));
            const uint16_t method = item.deflate ? 8 : 0;
            // Taken before the local header is written, so the central entry points at its first
            // byte.
            const uint32_t offset = static_cast<uint32_t>(out.size());
            Put32(out, 0x04034b50);
            // Version needed 20, no flags, the method, a zero time and a fixed date value.
            Put16(out, 20), Put16(out, 0), Put16(out, method), Put16(out, 0), Put16(out, 0x5c21);
            Put32(out, crc), Put32(out, static_cast<uint32_t>(packed.size())), Put32(out, size);
            Put16(out, static_cast<uint16_t>(item.name.size())), Put16(out, 0);
            out += item.name + packed;

            Put32(central, 0x02014b50);
            Put16(central, 0x031e), Put16(central, 20), Put16(central, 0), Put16(central, method);
            Put16(central, 0), Put16(central, 0x5c21);
            Put32(central, crc), Put32(central, static_cast<uint32_t>(packed.size()));
            Put32(central, size);
            Put16(central, static_cast<uint16_t>(item.name.size()));
            Put16(central, 0), Put16(central, 0), Put16(central, 0), Put16(central, 0);
            // The upper 16 bits of the external attributes carry a Unix file mode; the offset
            // links back to the local header.
            Put32(central, 0100644u << 16), Put32(central, offset);
            central += item.name;
        }
        // The central directory starts where the last payload ended.
        const uint32_t centralAt = static_cast<uint32_t>(out.size());
        out += central;
        Put32(out, 0x06054b50);
        // Disk numbers are 0, followed by the entry count twice: once for this disk and once as
        // the total.
        Put16(out, 0), Put16(out, 0);
        Put16(out, static_cast<uint16_t>(mItems.size()));
        Put16(out, static_cast<uint16_t>(mItems.size()));
        Put32(out, static_cast<uint32_t>(central.size())), Put32(out, centralAt);
        // A comment length of 0 ends the archive.
        Put16(out, 0);
        return out;
    }

    // Negative window bits (-15) make zlib write raw deflate without its own header and checksum,
    // which is the form zip method 8 holds. deflateBound makes the buffer large enough for one
    // Z_FINISH call to finish; the string is then cut to the bytes produced.
    static std::string Deflate(const std::string& data) {
        z_stream z{};
        deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);  // raw deflate
        std::string out(deflateBound(&z, data.size()), '\0');
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        deflate(&z, Z_FINISH);
        out.resize(z.total_out);
        deflateEnd(&z);
        return out;
    }

private:
    // Low byte first: 0x1234 becomes 34 12.
    static void Put16(std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xff);
        s += static_cast<char>(v >> 8);
    }
    // Low half first, so 0x04034b50 is written as 50 4b 03 04.
    static void Put32(std::string& s, uint32_t v) {
        Put16(s, static_cast<uint16_t>(v & 0xffff));
        Put16(s, static_cast<uint16_t>(v >> 16));
    }
    std::vector<ZipItem> mItems;
};

}  // namespace vantor::test
