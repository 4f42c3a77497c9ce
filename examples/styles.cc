// Glyph sets, alignment and padding: one small table drawn three ways.
#include <quorvane/table/config.h>
#include <quorvane/table/render/blueprint.h>
#include <quorvane/table/render/symbols.h>
#include <quorvane/table/render/writer.h>
#include <quorvane/table/table.h>

#include <iostream>
#include <memory>

using namespace quorvane::table;

// Draws the sample with glyph set `style` and the given configuration.
void Draw(int style, const Config& config) {
  render::Rendition rendition;
  rendition.Symbols = render::NewSymbols(style);
  std::cout << "style " << style << " \"" << rendition.Symbols->Name() << "\"\n";

  auto table = NewTable(std::make_shared<render::OstreamWriter>(std::cout),
                        WithRenderer(render::NewBlueprint(rendition)), WithConfig(config));
  table->Header({"item", "数量", "price"});
  table->Append({"apple", "3", "1.20"});
  table->Append({"西瓜", "12", "15.00"});
  if (quorvane::Status s = table->Render(); !s.ok()) std::cerr << s.error().message() << '\n';
}

int main() {
  // Defaults: titles centred, rows left, one space of padding on each side.
  Draw(1, Config{});

  // Per-column alignment of the rows; "" falls back to the section's Alignment.Global.
  Config aligned;
  aligned.Row.Alignment.PerColumn = {"", "center", "right"};
  Draw(10, aligned);

  // Padding strings are also the fill: a left-aligned cell gets its Left string, the text, then
  // its Right string once per free column. So keep them one column wide. A set record with
  // empty strings (Overwrite marks it as set) removes the padding of column 0.
  Config dotted;
  dotted.Row.Padding.Global = Padding{" ", ".", "", "", false};
  dotted.Row.Padding.PerColumn = {Padding{"", "", "", "", true}};
  Draw(4, dotted);
  return 0;
}
