#pragma once
// Resources built into the program: the files under a resource folder, turned into a table at
// build time (zr_embed_resources in cmake/EmbedResources.cmake). A resource is found by its
// type, the name of the first folder below the resource folder ("ZRJSON", "GDIPLUS", "ICON",
// "CURSOR"), and its name, the file name upper-cased with "." and " " turned into "_"
// ("pad on.png" -> "PAD_ON_PNG"). The generated registration function, which the program and
// the tests call before the first lookup, hands the table to RegisterEmbeddedResources.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ZR::Platform {

struct EmbeddedResource {
  const char *type;     // upper case
  const char *name;     // upper case, "." and " " turned into "_"
  const uint8_t *data;  // never null, valid for the life of the process
  size_t size;
};

// Adds a generated table; tables are searched in the order they were registered. Registering
// the same table again changes nothing. The entries must be sorted by type, then name, as the
// generator writes them.
void RegisterEmbeddedResources(std::span<const EmbeddedResource> table);

// The bytes of the resource of that type and name. The type is compared after ASCII
// upper-casing, the name after MakeEmbeddedResourceName. Nothing when there is no such resource.
std::optional<std::span<const uint8_t>> FindEmbeddedResource(std::string_view type,
                                                             std::string_view name);

// A name as the table keeps it: ASCII letters upper-cased, "." and " " turned into "_".
std::string MakeEmbeddedResourceName(std::string_view text);

}  // namespace ZR::Platform
