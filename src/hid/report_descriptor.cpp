/*
 * Parses a HID report descriptor into its top-level collections, their input fields and their
 * report lengths. Parser walks the items once. Global items update GlobalState through a push/pop
 * stack, local items gather usages until the next main item clears them, and main items open or
 * close collections or add data to the current top-level collection. Bit offsets are tracked per
 * collection, report kind and report ID. Finish turns the longest report of each kind into a byte
 * length. Any bad item, exceeded limit or unbalanced collection fails the whole parse.
 */
#include "hid/report_descriptor.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "hid/descriptor_items.h"

namespace tavlin::hid {

namespace {

// Limits the kernel also enforces; anything beyond them is a broken or hostile descriptor.
constexpr size_t kMaxDescriptorBytes = 4096;
// Size and count are checked when they are set, and AddItem caps the bits of each report at
// kMaxReportBits.
constexpr uint32_t kMaxReportSize = 256;           // bits per element
constexpr uint32_t kMaxReportCount = 12288;        // elements per main item
constexpr uint64_t kMaxReportBits = 16383ull * 8;  // data bits per report, without its ID byte

// Indexes CollectionReports::bits and the lengths array in Finish, so the order must stay input,
// output, feature.
enum ReportKind { kInputKind = 0, kOutputKind = 1, kFeatureKind = 2, kKindCount = 3 };

// Bits of a main item's data: one is set for Constant, the other for Variable (clear means Array).
constexpr uint32_t kConstantFlag = 0x01;
constexpr uint32_t kVariableFlag = 0x02;

// Global values persist across main items. Push and Pop save and restore all of them, report ID
// included.
struct GlobalState {
  uint16_t usagePage = 0;
  Item logicalMin, logicalMax, physicalMin, physicalMax;
  uint32_t reportSize = 0;
  uint32_t reportCount = 0;
  uint8_t reportId = 0;
};

// A usage as written: a 4-byte usage carries its own page in the high half.
struct LocalUsage {
  uint32_t value = 0;
  bool extended = false;
};

// Cleared after every main item. delimiterUsageTaken records that the open delimiter set already
// has its usage.
struct LocalState {
  std::vector<LocalUsage> usages;
  std::optional<LocalUsage> usageMin;
  std::optional<LocalUsage> usageMax;
  int delimiterDepth = 0;
  bool delimiterUsageTaken = false;
};

// A maximum is written without a sign bit whenever the minimum is not negative ("Logical Maximum (255)" is
// often 25 FF); only a four-byte value is taken as signed.
int32_t ResolveMaximum(int32_t minimum, const Item& maximum) {
  // Example: a minimum of 0 with 26 FF 00 gives 255. With a minimum of -1, the maximum is read
  // signed.
  if (minimum < 0 || maximum.size == 4) return maximum.SignedData();
  return static_cast<int32_t>(maximum.data);
}

// Each top-level collection lays out its own reports: a report ID belongs to one collection, and a collection
// only counts its own items (a descriptor that repeats a collection does not make the reports longer).
struct CollectionReports {
  // One map per report kind. An ID absent from a map has no report of that kind in this
  // collection.
  std::array<std::map<uint8_t, uint64_t>, kKindCount> bits;  // report ID -> data bits so far
};

class Parser {
 public:
  std::optional<ReportDescriptor> Run(std::span<const uint8_t> bytes) {
    // Descriptors over kMaxDescriptorBytes are refused before any item is read.
    if (bytes.size() > kMaxDescriptorBytes) return std::nullopt;
    ItemReader reader(bytes);
    while (!reader.AtEnd()) {
      auto item = reader.Next();
      if (!item || !Handle(*item)) return std::nullopt;
    }
    // A collection still open at the end rejects the whole descriptor.
    if (depth_ != 0) return std::nullopt;
    Finish();
    return std::move(result_);
  }

 private:
  bool Handle(const Item& item) {
    if (item.isLong) return true;
    switch (item.type) {
      case ItemType::Main:
        return OnMain(item);
      case ItemType::Global:
        return OnGlobal(item);
      case ItemType::Local:
        return OnLocal(item);
      case ItemType::Reserved:
        return true;
    }
    return true;
  }

  bool OnMain(const Item& item) {
    bool ok = true;
    switch (item.tag) {
      case tag::kCollection:
        OpenCollection();
        break;
      case tag::kEndCollection:
        // An End Collection with nothing open rejects the descriptor.
        ok = depth_ > 0;
        if (ok) --depth_;
        break;
      case tag::kInput:
        ok = AddItem(kInputKind, item.data);
        break;
      case tag::kOutput:
        ok = AddItem(kOutputKind, item.data);
        break;
      case tag::kFeature:
        ok = AddItem(kFeatureKind, item.data);
        break;
      default:
        break;
    }
    // Local state lasts only until the next main item of any kind, collections included.
    local_ = LocalState{};
    return ok;
  }

  bool OnGlobal(const Item& item) {
    switch (item.tag) {
      case tag::kUsagePage:
        global_.usagePage = static_cast<uint16_t>(item.data);
        return true;
      case tag::kLogicalMin:
        global_.logicalMin = item;
        return true;
      case tag::kLogicalMax:
        global_.logicalMax = item;
        return true;
      case tag::kPhysicalMin:
        global_.physicalMin = item;
        return true;
      case tag::kPhysicalMax:
        global_.physicalMax = item;
        return true;
      case tag::kReportSize:
        global_.reportSize = item.data;
        return item.data <= kMaxReportSize;
      case tag::kReportCount:
        global_.reportCount = item.data;
        return item.data <= kMaxReportCount;
      case tag::kReportId:
        // A declared ID must be 1 to 255. One such item marks the whole descriptor as using report
        // IDs.
        if (item.data == 0 || item.data > 0xFF) return false;
        global_.reportId = static_cast<uint8_t>(item.data);
        result_.usesReportIds = true;
        return true;
      case tag::kPush:
        pushed_.push_back(global_);
        return true;
      case tag::kPop:
        if (pushed_.empty()) return false;
        global_ = pushed_.back();
        pushed_.pop_back();
        return true;
      default:
        return true;
    }
  }

  bool OnLocal(const Item& item) {
    // A four-byte usage is extended, meaning its high half is the page.
    const LocalUsage usage{item.data, item.size == 4};
    switch (item.tag) {
      case tag::kUsage:
        // Within a delimiter set the first usage stands for the set; the others are aliases.
        if (local_.delimiterDepth > 0) {
          if (local_.delimiterUsageTaken) return true;
          local_.delimiterUsageTaken = true;
        }
        local_.usages.push_back(usage);
        return true;
      case tag::kUsageMin:
        local_.usageMin = usage;
        return true;
      case tag::kUsageMax:
        local_.usageMax = usage;
        return true;
      case tag::kDelimiter:
        // Data 1 opens a delimiter set and anything else closes one. A close with no set open is
        // ignored.
        if (item.data == 1) {
          ++local_.delimiterDepth;
          local_.delimiterUsageTaken = false;
        } else if (local_.delimiterDepth > 0) {
          --local_.delimiterDepth;
        }
        return true;
      default:
        return true;
    }
  }

  uint16_t PageOf(const LocalUsage& usage) const {
    // Example: the extended usage 0x000C00E9 gives page 0x000C and, through IdOf, usage 0x00E9.
    return usage.extended ? static_cast<uint16_t>(usage.value >> 16) : global_.usagePage;
  }
  static uint32_t IdOf(const LocalUsage& usage) { return usage.value & 0xFFFF; }

  void OpenCollection() {
    // Only the outermost collection creates an entry. Nested ones just deepen depth_, so their
    // items count toward the enclosing top-level collection.
    if (depth_++ > 0) return;
    TopLevelCollection collection;
    // Numbers run 1, 2, 3 in descriptor order. PathCollectionNumber turns them into path
    // collection numbers.
    collection.number = static_cast<uint16_t>(result_.collections.size() + 1);
    if (!local_.usages.empty()) {
      collection.usagePage = PageOf(local_.usages.front());
      collection.usage = static_cast<uint16_t>(IdOf(local_.usages.front()));
    } else {
      // Without a usage, the collection takes the current page and keeps its default usage.
      collection.usagePage = global_.usagePage;
    }
    result_.collections.push_back(std::move(collection));
    // reports_ stays parallel to result_.collections, so back() of each is the collection being
    // filled.
    reports_.emplace_back();
  }

  bool AddItem(ReportKind kind, uint32_t flags) {
    if (depth_ == 0) return false;  // data outside every collection belongs to no one
    const uint64_t bits = uint64_t{global_.reportSize} * global_.reportCount;
    // Zero-width items add no bits and, for input, no field.
    if (bits == 0) return true;
    // Offsets run per collection, kind and report ID. In kKeyboardKeys, the modifier bits start at
    // 0 and the 120 key bits at 8, ending at 128.
    uint64_t& offset = reports_.back().bits[kind][global_.reportId];
    if (offset + bits > kMaxReportBits) return false;
    // Only input items become fields. Output and feature items just lengthen their reports.
    if (kind == kInputKind) result_.collections.back().inputFields.push_back(MakeField(flags, offset));
    offset += bits;
    return true;
  }

  InputField MakeField(uint32_t flags, uint64_t offset) const {
    InputField field;
    field.reportId = global_.reportId;
    field.bitOffset = static_cast<uint32_t>(offset);
    field.bitSize = global_.reportSize;
    field.count = global_.reportCount;
    field.isConstant = (flags & kConstantFlag) != 0;
    field.isVariable = (flags & kVariableFlag) != 0;
    field.isButton = !field.isVariable || field.bitSize == 1;
    field.logicalMin = global_.logicalMin.SignedData();
    field.logicalMax = ResolveMaximum(field.logicalMin, global_.logicalMax);
    field.physicalMin = global_.physicalMin.SignedData();
    field.physicalMax = ResolveMaximum(field.physicalMin, global_.physicalMax);
    field.usagePage = global_.usagePage;
    if (!local_.usages.empty()) {
      field.usagePage = PageOf(local_.usages.front());
      for (const LocalUsage& usage : local_.usages) field.usages.push_back(IdOf(usage));
      // With explicit usages, the range is the first and last as listed, not the numeric extremes.
      field.usageMin = field.usages.front();
      field.usageMax = field.usages.back();
    } else if (local_.usageMin || local_.usageMax) {
      // When only one end of a range is given, it serves as both ends.
      const LocalUsage first = local_.usageMin ? *local_.usageMin : *local_.usageMax;
      const LocalUsage last = local_.usageMax ? *local_.usageMax : *local_.usageMin;
      field.usagePage = PageOf(first);
      field.isRange = true;
      field.usageMin = IdOf(first);
      field.usageMax = IdOf(last);
    }
    return field;
  }

  // Lengths the way the host reports them: the longest report of a kind plus its ID byte.
  void Finish() {
    for (size_t i = 0; i < result_.collections.size(); ++i) {
      TopLevelCollection& collection = result_.collections[i];
      std::set<uint8_t> all;
      std::array<uint16_t*, kKindCount> lengths = {
          &collection.inputReportLength, &collection.outputReportLength, &collection.featureReportLength};
      for (int kind = 0; kind < kKindCount; ++kind) {
        uint64_t longest = 0;
        for (const auto& [id, bits] : reports_[i].bits[kind]) {
          all.insert(id);
          longest = std::max(longest, bits);
        }
        // Example: kCommands has 63 × 8 = 504 input bits, giving (504 + 7) / 8 + 1 = 64 bytes.
        // kEvents has 16 bits, giving 3.
        if (!reports_[i].bits[kind].empty()) *lengths[kind] = static_cast<uint16_t>((longest + 7) / 8 + 1);
      }
      // IDs of every kind are merged, and the std::set leaves them sorted with no repeats.
      if (result_.usesReportIds) collection.reportIds.assign(all.begin(), all.end());
    }
  }

  GlobalState global_;
  std::vector<GlobalState> pushed_;
  LocalState local_;
  int depth_ = 0;
  ReportDescriptor result_;
  std::vector<CollectionReports> reports_;  // per top-level collection
};

}  // namespace

std::optional<ReportDescriptor> ParseReportDescriptor(std::span<const uint8_t> bytes) {
  // Uses a fresh Parser per call, so no state carries over between descriptors.
  return Parser().Run(bytes);
}

}  // namespace tavlin::hid
