// placeholder
namespace win { void registerTSBar() {} }
