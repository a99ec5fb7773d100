// A small library for the shared-library loader's tests, built beside the test executable. The
// build with ZR_LOADABLE_MODULE_UNBOUND refers to a function that nothing defines, so it can be
// loaded only when binding is put off until the first call.
extern "C" {

#ifdef ZR_LOADABLE_MODULE_UNBOUND
int ZrLoadableModuleNobodyDefinesThis();
#endif

__attribute__((visibility("default"))) int ZrLoadableModuleAnswer() {
#ifdef ZR_LOADABLE_MODULE_UNBOUND
  return ZrLoadableModuleNobodyDefinesThis();
#else
  return 42;
#endif
}

}  // extern "C"
