// placeholder
namespace win { void registerTSTSay() {} }
