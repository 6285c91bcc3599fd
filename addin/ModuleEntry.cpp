// The add-in module's one C entry point. Until the connection class lands, the module exports
// nothing the host could connect.
