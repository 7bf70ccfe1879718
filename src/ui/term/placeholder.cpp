// placeholder
namespace ui {}
