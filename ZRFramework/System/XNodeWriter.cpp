// The XML property-list writer of the node tree.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "ZRFramework/ObjectBase/ResultCodes.h"
#include "ZRFramework/Platform/AtomicFile.h"
#include "ZRFramework/System/XNode.h"
#include "ZRFramework/Utilities/Storage/NumberText.h"
#include "ZRFramework/Utilities/Storage/TextFormat.h"
#include "ZRFramework/Utilities/Storage/UtfConversion.h"

namespace ZR {

namespace {

constexpr std::string_view kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";
constexpr std::string_view kFooter = "</plist>\n";

// Appends text with the five XML escapes. A carriage return is written as a character
// reference, because a reader turns a literal one into a line feed. false when the text holds
// bytes that no XML reader takes back (control characters, ill-formed UTF-8, U+FFFE, U+FFFF):
// writing them would make the whole file unreadable.
bool AppendEscaped(std::string &out, std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        case '\r': out += "&#13;"; break;
        default:
          if (c < 0x20 && c != '\t' && c != '\n') return false;
          out += static_cast<char>(c);
      }
      ++i;
      continue;
    }
    const Utf8DecodedCodePoint decoded = DecodeUtf8CodePoint(text.data() + i, text.size() - i);
    if (!decoded.wellFormed || decoded.codePoint == 0xFFFE || decoded.codePoint == 0xFFFF) {
      return false;
    }
    out.append(text.data() + i, decoded.length);
    i += decoded.length;
  }
  return true;
}

// Appends a real as six decimals where they give the same float back, else (a fraction finer
// than a millionth, more digits than six decimals hold) as the shortest text that does. false
// for an infinity or NaN, which no reader takes back as a number.
bool AppendReal(std::string &out, float value) {
  if (!std::isfinite(value)) return false;
  std::string text = FormatText("%f", static_cast<double>(value));
  if (std::bit_cast<uint32_t>(ParseFloatNumber(text)) != std::bit_cast<uint32_t>(value)) {
    char shortest[64];
    const std::to_chars_result written = std::to_chars(shortest, shortest + sizeof shortest, value);
    if (written.ec != std::errc()) return false;
    text.assign(shortest, written.ptr);
  }
  out += text;
  return true;
}

class TreeWriter {
 public:
  TreeWriter(XNode::Output &output, uint16_t options) : mOutput(output), mOptions(options) {}

  bool WriteNode(const XNode &node, int depth, bool inArray, bool isRoot) {
    const uint32_t type = node.GetType();
    if (type == XNode::kTypeNone) return true;  // a typeless node writes nothing
    mOutput.mNode = &node;
    // A reader refuses to go below this depth, so a deeper container would make the file
    // unreadable.
    if (node.IsContainer() && depth >= XNode::kMaxDepth) return Fail();

    std::string line(static_cast<size_t>(depth), '\t');
    const bool writeKey = node.HasKey() && !inArray && !(isRoot && (mOptions & XNode::kWriteHeader));
    if (writeKey) {
      std::string piece = "<key>";
      if (!AppendEscaped(piece, node.GetKey())) return Fail();
      piece += "</key>";
      if (piece.size() > XNode::kMaxPieceLength) return Fail();
      line += piece;
    }
    const std::string attributes = Attributes(node);
    switch (type) {
      case XNode::kTypeString: {
        std::string value;
        if (!AppendEscaped(value, node.GetStringValue())) return Fail();
        if (value.size() > XNode::kMaxPieceLength) return Fail();
        line += "<string" + attributes + ">" + value + "</string>\n";
        break;
      }
      case XNode::kTypeBool:
        line += std::string("<") + (node.GetBool() ? "true" : "false") + attributes + "/>\n";
        break;
      case XNode::kTypeInteger:
        line += "<integer" + attributes + ">" + std::to_string(node.GetInteger()) + "</integer>\n";
        break;
      case XNode::kTypeReal: {
        std::string value;
        if (!AppendReal(value, node.GetReal())) return Fail();
        line += "<real" + attributes + ">" + value + "</real>\n";
        break;
      }
      case XNode::kTypeData: {
        std::string piece = "<data" + attributes + ">";
        if (!AppendEscaped(piece, node.GetStringValue())) return Fail();
        piece += "</data>\n";
        if (piece.size() > XNode::kMaxPieceLength) return Fail();
        line += piece;
        break;
      }
      case XNode::kTypeDict:
      case XNode::kTypeArray:
        return WriteContainer(node, depth, std::move(line), attributes);
      default:
        return true;
    }
    Put(line);
    return true;
  }

  void Put(std::string_view text) { mOutput.WriteBytes(text.data(), text.size()); }

 private:
  bool Fail() {
    mOutput.mStatus = E_FAIL;
    return false;
  }

  bool IsWritten(const XNode *child) const {
    return child != nullptr && child->GetType() != XNode::kTypeNone &&
           ((child->GetFlags() & XNode::kFlagVolatile) == 0 ||
            (mOptions & XNode::kWriteVolatileNodes) != 0);
  }

  std::string Attributes(const XNode &node) const {
    std::string text;
    const uint32_t flags = node.GetFlags();
    if (flags & XNode::kFlagVisible) text += " visible=\"true\"";
    if (flags & XNode::kFlagLocked) text += " locked=\"true\"";
    if (mOptions & XNode::kWriteStateAttributes) {
      if (flags & XNode::kFlagVolatile) text += " volatile=\"true\"";
      if (flags & XNode::kFlagDirty) text += " dirty=\"true\"";
    }
    return text;
  }

  bool WriteContainer(const XNode &node, int depth, std::string line, const std::string &attributes) {
    const bool isArray = node.GetType() == XNode::kTypeArray;
    const char *name = isArray ? "array" : "dict";
    bool anyWritten = false;
    const int32_t count = node.CountChildren(true);
    for (int32_t i = 0; i < count && !anyWritten; ++i) anyWritten = IsWritten(node.GetChild(i));
    if (!anyWritten) {
      line += std::string("<") + name + attributes + "/>\n";
      Put(line);
      return true;
    }
    line += std::string("<") + name + attributes + ">\n";
    Put(line);
    for (int32_t i = 0; i < count; ++i) {
      const XNode *child = node.GetChild(i);
      if (IsWritten(child) && !WriteNode(*child, depth + 1, isArray, false)) return false;
    }
    Put(std::string(static_cast<size_t>(depth), '\t') + "</" + name + ">\n");
    return true;
  }

  XNode::Output &mOutput;
  const uint16_t mOptions;
};

}  // namespace

void XNode::OutputFile::WriteBytes(const char *data, size_t size) {
  // The writer keeps its first failure and reports it from Commit.
  mWriter.Write(data, size);
}

int32_t XNode::Write(Output &output, uint16_t options) {
  output.mOptions = options;
  output.mStatus = 0;
  output.mNode = this;
  TreeWriter writer(output, options);
  if (options & kWriteHeader) writer.Put(kHeader);
  if (writer.WriteNode(*this, 0, false, true) && (options & kWriteHeader)) writer.Put(kFooter);
  return output.mStatus;
}

int32_t XNode::WriteToFile(const std::string &path, uint16_t options) {
  Platform::LAtomicFileWriter file(path);
  const int error = file.Begin();
  if (error != 0) return error;
  OutputFile output(file);
  const int32_t status = Write(output, static_cast<uint16_t>(options | kWriteHeader));
  if (status != 0) {
    file.Abandon();
    return status;
  }
  return file.Commit();
}

}  // namespace ZR
