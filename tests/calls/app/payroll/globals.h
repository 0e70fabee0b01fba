// The file that declares the handles names the variables: allowed.
inline constexpr PublicName G_FECHA{"G_FECHA"};
inline rt::Value payDate() { return var("G_FECHA"); }
