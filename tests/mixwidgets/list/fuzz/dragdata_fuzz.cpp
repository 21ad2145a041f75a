// Drag data from anywhere (another list, another program): decoding never
// reads past the data, a refused decode leaves the output alone, and what is
// taken encodes back to the same bytes.
#include "mixwidgets/list/clistwidgedrag.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> buffers{QByteArrayLiteral("kept")};
    if (!CListWidgeDrag::decode(bytes, buffers)) {
        if (buffers.size() != 1)
            std::abort();
        return 0;
    }
    buffers.removeFirst();
    if (CListWidgeDrag::encode(buffers) != bytes)
        std::abort();
    if (!buffers.isEmpty()) {
        for (int contentType : {-1, 0, 3, 11}) {
            QList<int> numbers{7};
            if (!CListWidgeDrag::decodeReferences(buffers.first(), contentType, numbers) && numbers != QList<int>{7})
                std::abort();
        }
    }
    return 0;
}
