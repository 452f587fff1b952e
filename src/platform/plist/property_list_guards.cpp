#include "platform/plist/property_list_guards.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace velora {
namespace {

std::string tooDeep(std::size_t limit) {
    return "values are nested more than " + std::to_string(limit) + " levels deep";
}

// ---- Binary property lists ---------------------------------------------------------------
//
// "bplist00", the objects, a table of object offsets, and a 32-byte trailer giving the
// sizes of offsets and object references, the number of objects, the top object and where
// the offset table starts. Arrays, sets and dictionaries refer to their members by index.

constexpr std::string_view binaryMagic = "bplist00";
constexpr std::size_t trailerSize = 32;

class BinaryPropertyList final {
  public:
    struct Object {
        std::uint64_t firstReference = 0;  // byte position of the member references
        std::uint64_t references = 0;      // how many (keys and values for a dictionary)
        std::uint64_t keys = 0;            // of the references, how many are keys
        std::uint64_t payload = 0;         // bytes the value takes once read
        bool isContainer = false;
        bool isText = false;
        std::uint64_t textStart = 0;  // byte position of the characters
        std::uint64_t textUnits = 0;  // how many: bytes for ASCII, 16-bit units for UTF-16
        unsigned unitSize = 1;
    };

    explicit BinaryPropertyList(std::string_view bytes) : bytes_(bytes) {}

    [[nodiscard]] Result<void, std::string> readTrailer() {
        if (bytes_.size() < binaryMagic.size() + trailerSize) return fail(malformed());
        const std::size_t trailer = bytes_.size() - trailerSize;
        offsetSize_ = byteAt(trailer + 6);
        referenceSize_ = byteAt(trailer + 7);
        objectCount_ = number(trailer + 8, 8);
        topObject_ = number(trailer + 16, 8);
        offsetTable_ = number(trailer + 24, 8);
        const bool sizesValid =
            offsetSize_ >= 1 && offsetSize_ <= 8 && referenceSize_ >= 1 && referenceSize_ <= 8;
        if (!sizesValid || objectCount_ == 0 || topObject_ >= objectCount_ ||
            offsetTable_ < binaryMagic.size() || offsetTable_ > trailer ||
            objectCount_ > (trailer - offsetTable_) / offsetSize_) {
            return fail(malformed());
        }
        return {};
    }

    [[nodiscard]] std::uint64_t objectCount() const { return objectCount_; }
    [[nodiscard]] std::uint64_t topObject() const { return topObject_; }

    [[nodiscard]] Result<Object, std::string> object(std::uint64_t index) const {
        const auto offset = number(offsetTable_ + index * offsetSize_, offsetSize_);
        if (offset < binaryMagic.size() || offset >= offsetTable_) return fail(malformed());
        const std::uint8_t marker = byteAt(offset);
        const unsigned type = marker >> 4;
        std::uint64_t position = offset + 1;
        auto count = countAt(marker, position);
        if (!count) return fail(malformed());
        Object object;
        switch (type) {
            case 0xA:  // array
            case 0xC:  // set
            case 0xD:  // dictionary
                object.isContainer = true;
                object.firstReference = position;
                object.references = type == 0xD ? 2 * *count : *count;
                object.keys = type == 0xD ? *count : 0;
                if (*count > offsetTable_ ||
                    object.references > (offsetTable_ - position) / referenceSize_) {
                    return fail(malformed());
                }
                return object;
            case 0x4:  // data
                object.payload = *count;
                return object;
            case 0x5:  // ASCII text
                object.payload = *count;
                object.isText = true;
                object.textStart = position;
                object.textUnits = *count;
                return object;
            case 0x6:  // UTF-16 text, read as up to three UTF-8 bytes a unit
                object.payload = 3 * std::min<std::uint64_t>(*count, bytes_.size());
                object.isText = true;
                object.textStart = position;
                object.textUnits = *count;
                object.unitSize = 2;
                return object;
            default:  // numbers, dates, UIDs, Booleans
                object.payload = 8;
                return object;
        }
    }

    // Whether the text holds a NUL character; none when its characters run past the objects.
    [[nodiscard]] std::optional<bool> holdsNul(const Object& text) const {
        if (text.textUnits > (offsetTable_ - text.textStart) / text.unitSize) return std::nullopt;
        for (std::uint64_t unit = 0; unit < text.textUnits; ++unit) {
            if (number(text.textStart + unit * text.unitSize, text.unitSize) == 0) return true;
        }
        return false;
    }

    [[nodiscard]] std::uint64_t reference(const Object& object, std::uint64_t position) const {
        return number(object.firstReference + position * referenceSize_, referenceSize_);
    }

  private:
    static std::string malformed() { return "not a well-formed binary property list"; }

    [[nodiscard]] std::uint8_t byteAt(std::uint64_t position) const {
        return static_cast<std::uint8_t>(bytes_[position]);
    }

    // A big-endian unsigned number; callers have checked the bytes are in the file.
    [[nodiscard]] std::uint64_t number(std::uint64_t position, unsigned size) const {
        std::uint64_t value = 0;
        for (unsigned i = 0; i < size; ++i) value = (value << 8) | byteAt(position + i);
        return value;
    }

    // The member or byte count of an object: the marker's low four bits, or when those are
    // all set, an integer object that follows the marker.
    [[nodiscard]] std::optional<std::uint64_t> countAt(std::uint8_t marker,
                                                       std::uint64_t& position) const {
        const unsigned type = marker >> 4;
        const bool hasCount =
            type == 0x4 || type == 0x5 || type == 0x6 || type == 0xA || type == 0xC || type == 0xD;
        if (!hasCount) return 0;
        if ((marker & 0xF) != 0xF) return marker & 0xF;
        if (position >= offsetTable_) return std::nullopt;
        const std::uint8_t intMarker = byteAt(position);
        if ((intMarker >> 4) != 0x1 || (intMarker & 0xF) > 3) return std::nullopt;
        const unsigned size = 1u << (intMarker & 0xF);
        if (position + 1 + size > offsetTable_) return std::nullopt;
        const auto count = number(position + 1, size);
        position += 1 + size;
        return count;
    }

    std::string_view bytes_;
    unsigned offsetSize_ = 0;
    unsigned referenceSize_ = 0;
    std::uint64_t objectCount_ = 0;
    std::uint64_t topObject_ = 0;
    std::uint64_t offsetTable_ = 0;
};

// Walks the object graph from the top object without recursion, visiting each object once
// and remembering its depth and its size when copied out, so shared members cost nothing
// extra to check however often they are referred to.
class BinaryShapeCheck final {
  public:
    BinaryShapeCheck(const BinaryPropertyList& list, std::size_t fileSize,
                     PropertyListLimits limits)
        : list_(list),
          limits_(limits),
          maximumValues_(fileSize),
          maximumPayload_(4 * static_cast<std::uint64_t>(fileSize) + 65536),
          seen_(list.objectCount()) {}

    [[nodiscard]] Result<void, std::string> run() {
        if (auto started = enter(list_.topObject()); !started) return started;
        while (!path_.empty()) {
            Visit& visit = path_.back();
            const auto& object = visit.object;
            if (visit.next < object.references) {
                const bool isKey = visit.next < object.keys;
                const auto member = list_.reference(object, visit.next++);
                if (isKey) {
                    if (auto key = checkKey(member); !key) return key;
                }
                if (auto step = visitMember(member); !step) return step;
                continue;
            }
            if (auto done = leave(); !done) return done;
        }
        return {};
    }

  private:
    enum class State : std::uint8_t { unseen, open, done };
    struct Seen {
        State state = State::unseen;
        std::uint32_t depth = 0;
        std::uint64_t values = 0;
        std::uint64_t payload = 0;
    };
    struct Visit {
        std::uint64_t index;
        BinaryPropertyList::Object object;
        std::uint64_t next = 0;
    };

    // libplist asserts on a dictionary key that is not text, or whose text holds a NUL.
    Result<void, std::string> checkKey(std::uint64_t member) const {
        if (member >= list_.objectCount()) return {};  // refused as out of range next
        auto key = list_.object(member);
        if (!key) return fail(key.error());
        if (!key->isText) return fail(std::string("a dictionary key is not text"));
        const auto nul = list_.holdsNul(*key);
        if (!nul) return fail(std::string("not a well-formed binary property list"));
        if (*nul) return fail(std::string("a dictionary key holds a NUL character"));
        return {};
    }

    Result<void, std::string> visitMember(std::uint64_t member) {
        if (member >= list_.objectCount())
            return fail(std::string("an object reference is out of range"));
        switch (seen_[member].state) {
            case State::open:
                return fail(std::string("an object contains itself"));
            case State::done:
                return addToParent(seen_[member]);
            case State::unseen:
                return enter(member);
        }
        return {};
    }

    Result<void, std::string> enter(std::uint64_t index) {
        if (path_.size() > limits_.maximumDepth) return fail(tooDeep(limits_.maximumDepth));
        auto object = list_.object(index);
        if (!object) return fail(object.error());
        seen_[index].state = State::open;
        path_.push_back(Visit{index, *object});
        return {};
    }

    Result<void, std::string> leave() {
        const Visit visit = path_.back();
        path_.pop_back();
        Seen& seen = seen_[visit.index];
        seen.state = State::done;
        seen.values += 1;
        seen.payload += visit.object.payload;
        if (visit.object.isContainer) seen.depth += 1;
        if (seen.depth > limits_.maximumDepth) return fail(tooDeep(limits_.maximumDepth));
        if (seen.values > maximumValues_ || seen.payload > maximumPayload_) {
            return fail(std::string("shared values would grow far beyond the file's size"));
        }
        if (path_.empty()) return {};
        return addToParent(seen);
    }

    Result<void, std::string> addToParent(const Seen& member) {
        Seen& parent = seen_[path_.back().index];
        parent.depth = std::max(parent.depth, member.depth);
        parent.values += member.values;
        parent.payload += member.payload;
        if (parent.values > maximumValues_ || parent.payload > maximumPayload_) {
            return fail(std::string("shared values would grow far beyond the file's size"));
        }
        return {};
    }

    const BinaryPropertyList& list_;
    PropertyListLimits limits_;
    std::uint64_t maximumValues_;
    std::uint64_t maximumPayload_;
    std::vector<Seen> seen_;
    std::vector<Visit> path_;
};

Result<void, std::string> checkBinaryShape(std::string_view bytes, PropertyListLimits limits) {
    BinaryPropertyList list(bytes);
    if (auto trailer = list.readTrailer(); !trailer) return trailer;
    return BinaryShapeCheck(list, bytes.size(), limits).run();
}

// ---- XML property lists --------------------------------------------------------------------

bool isNameEnd(char c) {
    return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whether the tag name starting at `position` is `name`.
bool tagNameIs(std::string_view text, std::size_t position, std::string_view name) {
    return text.substr(position, name.size()) == name &&
           (position + name.size() == text.size() || isNameEnd(text[position + name.size()]));
}

bool isContainerTag(std::string_view text, std::size_t position) {
    return tagNameIs(text, position, "array") || tagNameIs(text, position, "dict");
}

// Counts open <array> and <dict> elements; comments, CDATA sections, processing
// instructions and declarations are skipped whole.
Result<void, std::string> checkXmlNesting(std::string_view text, PropertyListLimits limits) {
    std::size_t depth = 0;
    std::size_t position = 0;
    const auto skipPast = [&](std::string_view end) {
        const auto found = text.find(end, position);
        position = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while ((position = text.find('<', position)) != std::string_view::npos) {
        ++position;
        if (text.substr(position, 3) == "!--") {
            skipPast("-->");
        } else if (text.substr(position, 8) == "![CDATA[") {
            skipPast("]]>");
        } else if (position < text.size() && text[position] == '?') {
            skipPast("?>");
        } else if (position < text.size() && text[position] == '/') {
            if (isContainerTag(text, position + 1) && depth > 0) --depth;
            skipPast(">");
        } else {
            const bool container = isContainerTag(text, position);
            skipPast(">");
            const bool selfClosing = position >= 2 && text[position - 2] == '/';
            if (container && !selfClosing && ++depth > limits.maximumDepth) {
                return fail(tooDeep(limits.maximumDepth));
            }
        }
    }
    return {};
}

}  // namespace

Result<void, std::string> checkPropertyListShape(std::string_view bytes,
                                                 PropertyListLimits limits) {
    if (bytes.size() > limits.maximumBytes) {
        return fail("the file is larger than " + std::to_string(limits.maximumBytes / 1024) +
                    " KB");
    }
    if (bytes.substr(0, binaryMagic.size()) == binaryMagic) return checkBinaryShape(bytes, limits);
    return checkXmlNesting(bytes, limits);
}

}  // namespace velora
