name = {["KeystoningUpDown"]=3,["AnamorphosisActive"]=true,["AnamorphosisType"]="Spherical"}
name = {["Big"]=1e308,["Small"]=-4.9e-324,["Negative"]=-17}
