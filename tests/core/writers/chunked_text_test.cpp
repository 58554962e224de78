#include "core/writers/chunked_text.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/io/file_exception.h"

namespace {

// Records of different lengths, so that a chunk out of place shows.
void FormatRecords(std::size_t first, std::size_t last, vexlume::TextOutput& to) {
    for (std::size_t i = first; i < last; ++i) {
        to.Raw("record ");
        to.Int(static_cast<long long>(i));
        to.Raw(std::string(i % 7, '.'));
        to.Raw("\r\n");
        to.MaybeFlush();
    }
}

std::string Expected(std::size_t count) {
    std::string s = "head\r\n";
    for (std::size_t i = 0; i < count; ++i)
        s += "record " + std::to_string(i) + std::string(i % 7, '.') + "\r\n";
    return s;
}

struct Reports final : vexlume::Progress {
    std::vector<std::size_t> done;
    std::size_t stopAt = 0;  // answers stop once this many are written; 0 never
    bool Report(std::size_t written, std::size_t total) override {
        EXPECT_LE(written, total);
        done.push_back(written);
        return stopAt == 0 || written < stopAt;
    }
};

// Whatever the count and the cut, the bytes are those of formatting the
// records one after another; progress is told when the records written pass
// a multiple of 4,096, and at the end.
TEST(ChunkedText, SameBytesAsOneAfterAnother) {
    using Ends = std::vector<std::size_t>;
    const struct {
        std::size_t count, chunk;
        Ends reports;
    } cases[] = {
        {0, 4, {}},
        {1, 4, {1}},
        {4, 4, {4}},
        {5, 4, {5}},
        {99, 1, {99}},
        {1000, 7, {1000}},
        {8192, 4096, {4096, 8192}},
        {8193, 100, {4100, 8193}},
        {9000, 1, {4096, 8192, 9000}},
        {10000, 4096, {4096, 8192, 10000}},
    };
    for (const auto& c : cases) {
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::TextOutput out(sink);
        out.Raw("head\r\n");
        Reports reports;
        vexlume::WriteRecordsInChunks(c.count, c.chunk, out, FormatRecords, &reports);
        out.Flush();
        EXPECT_EQ(bytes, Expected(c.count)) << c.count << " in chunks of " << c.chunk;
        EXPECT_EQ(reports.done, c.reports) << c.count << " in chunks of " << c.chunk;
    }
}

// The exports' own cut of a large effect: every multiple of 4,096 is told.
TEST(ChunkedText, ALargeCountInTheExportsChunks) {
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::TextOutput out(sink);
    out.Raw("head\r\n");
    Reports reports;
    vexlume::WriteRecordsInChunks(100000, vexlume::kRecordsPerChunk, out, FormatRecords, &reports);
    out.Flush();
    EXPECT_EQ(bytes, Expected(100000));
    std::vector<std::size_t> expected;
    for (std::size_t k = 4096; k < 100000; k += 4096) expected.push_back(k);
    expected.push_back(100000);
    EXPECT_EQ(reports.done, expected);
}

TEST(ChunkedText, AStopEndsTheWritingAtTheChunkItWasSaidAfter) {
    std::string bytes;
    vexlume::StringSink sink(bytes);
    vexlume::TextOutput out(sink);
    Reports reports;
    reports.stopAt = 8192;
    EXPECT_THROW(vexlume::WriteRecordsInChunks(20000, 100, out, FormatRecords, &reports),
                 vexlume::Cancelled);
    EXPECT_EQ(reports.done, (std::vector<std::size_t>{4100, 8200}));
    out.Flush();
    EXPECT_EQ(bytes, Expected(8200).substr(6));
}

// A failure while formatting any chunk, on any thread, or while writing,
// comes out of the call, after every thread has ended.
TEST(ChunkedText, FailuresComeOut) {
    for (std::size_t failing : {std::size_t{0}, std::size_t{1}, std::size_t{57}}) {
        std::string bytes;
        vexlume::StringSink sink(bytes);
        vexlume::TextOutput out(sink);
        const vexlume::RecordFormatter format = [&](std::size_t first, std::size_t last,
                                                    vexlume::TextOutput& to) {
            if (first <= failing && failing < last) throw std::runtime_error("format");
            FormatRecords(first, last, to);
        };
        EXPECT_THROW(vexlume::WriteRecordsInChunks(100, 3, out, format, nullptr),
                     std::runtime_error)
            << failing;
        // What was written is the records before the failing chunk, in order.
        EXPECT_EQ(Expected(100).substr(6).rfind(bytes, 0), 0u) << failing;
    }

    struct FullDisk final : vexlume::ByteSink {
        std::size_t room = 5000;
        void Write(std::string_view bytes) override {
            if (bytes.size() > room) throw FileException(FileException::DiskFull, "x");
            room -= bytes.size();
        }
    } full;
    vexlume::TextOutput out(full);
    EXPECT_THROW(vexlume::WriteRecordsInChunks(100000, 50, out, FormatRecords, nullptr),
                 FileException);
}

}  // namespace
