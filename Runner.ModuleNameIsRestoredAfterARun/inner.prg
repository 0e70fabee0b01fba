PROCEDURE Main
? PP_ModuleName()
