// placeholder
namespace win { void registerTSLines() {} }
